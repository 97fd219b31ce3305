#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/IContactHandler.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// What a Bullet object's user index says its user pointer is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// A solid pair counts as touching from this separation on, as the solver sees it.
constexpr float kContactOffset = 0.01f;
constexpr float kFriction = 0.6f;
// A capsule lying on a box gains roll in the solver and sinks into the box; a hair of rolling
// resistance holds it still.
constexpr float kCapsuleRollingFriction = 0.003f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform ToBt(const ShapePose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

bool SameTransform(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

PhysicsWorld* gWorld = nullptr;
bool gHooks = false;

} // namespace

struct PhysicsBodyEntry;

struct PhysicsColliderEntry {
    Collider* collider = nullptr;
    uint64_t seq = 0;
    size_t index = 0;
    PhysicsBodyEntry* body = nullptr; // the body it moves with, if any
    bool inCompound = false;
    bool trigger = false;
    bool shapeDirty = false;
    uint64_t stamp = 0;
    ColliderShape built;
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // its own object when it is not a compound part
    btTransform local = btTransform::getIdentity();
    Transform* transform = nullptr; // its object's, which lives as long as the collider
    // Whether the object has contact handlers, and the handler generation and component list
    // that were checked.
    bool hasHandlers = false;
    uint64_t checkedGeneration = ~0ull;
    size_t checkedCount = ~size_t(0);
    ObjectId checkedLast;
    // The objects from the collider's up to the one whose body it found (or to the root),
    // with their structure versions, and that body: while each object is still there with
    // the same component list, the same body is the answer.
    std::vector<std::pair<ObjectId, uint64_t>> bodyPath;
    Rigidbody* pathBody = nullptr;

    int Layer() const { return collider->GetGameObject()->Layer(); }
};

struct PhysicsBodyEntry {
    Rigidbody* body = nullptr;
    Transform* transform = nullptr; // its object's
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<PhysicsColliderEntry*> parts;  // compound children, in child order
    std::vector<PhysicsColliderEntry*> riders; // own objects that move with it (triggers, meshes)
    uint64_t stamp = 0;
    btVector3 preStepVelocity{0, 0, 0};
    bool kinematic = false;
    // One collider on the body's own object, centred on the centre of mass, is the body's
    // shape, without a compound.
    bool direct = false;
    // The centre of mass from the object's origin, along the object's axes: the simulated
    // body sits there.
    btVector3 com{0, 0, 0};
};

struct PhysicsJointEntry {
    ConeTwistJoint* joint = nullptr;
    size_t index = 0;
    std::unique_ptr<btConeTwistConstraint> constraint;
    PhysicsBodyEntry* own = nullptr; // while connected
    PhysicsBodyEntry* other = nullptr;
    bool dirty = true;
};

namespace {

struct ObjectInfo {
    PhysicsBodyEntry* body = nullptr;
    PhysicsColliderEntry* collider = nullptr;
    bool dynamic = false;
    bool trigger = false;
};

ObjectInfo InfoOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<PhysicsBodyEntry*>(o->getUserPointer());
        return {b, b->direct ? b->parts[0] : nullptr, !b->kinematic, false};
    }
    if (o->getUserIndex() == kColliderObject) {
        auto* c = static_cast<PhysicsColliderEntry*>(o->getUserPointer());
        return {c->body, c, false, c->trigger};
    }
    return {};
}

bool LayersCollide(const PhysicsColliderEntry* a, const PhysicsColliderEntry* b) {
    return !Physics::GetIgnoreLayerCollision(a->Layer(), b->Layer());
}

// Pairs that can produce a response or an event: something dynamic, or a trigger with a
// body on one side. A body never meets its own colliders. Compound parts check their
// layers in ChildPairWanted.
bool PairWanted(const btCollisionObject* a, const btCollisionObject* b, bool checkLayers) {
    ObjectInfo x = InfoOf(a), y = InfoOf(b);
    if (x.body && x.body == y.body) return false;
    // Bodies joined without collision.
    if (x.body && y.body && !x.body->rb->checkCollideWith(y.body->rb.get())) return false;
    bool wanted = x.dynamic || y.dynamic || ((x.trigger || y.trigger) && (x.body || y.body));
    if (!wanted) return false;
    if (checkLayers && x.collider && y.collider) return LayersCollide(x.collider, y.collider);
    return true;
}

bool ChildPairWanted(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<PhysicsColliderEntry*>(s0->getUserPointer());
    auto* b = static_cast<PhysicsColliderEntry*>(s1->getUserPointer());
    return !a || !b || LayersCollide(a, b);
}

// The collider behind one side of a contact; `index` is the child of a compound.
PhysicsColliderEntry* Resolve(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kColliderObject) return static_cast<PhysicsColliderEntry*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<PhysicsBodyEntry*>(o->getUserPointer());
    if (b->direct) return b->parts[0];
    if (index < 0 || index >= static_cast<int>(b->parts.size()))
        return b->parts.size() == 1 ? b->parts[0] : nullptr;
    return b->parts[static_cast<size_t>(index)];
}

PhysicsColliderEntry* Resolve(const btCollisionObjectWrapper* w, int index) {
    if (auto* e = static_cast<PhysicsColliderEntry*>(w->getCollisionShape()->getUserPointer())) return e;
    return Resolve(w->getCollisionObject(), index);
}

class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->isActive() && !b->isActive()) return false;
        return PairWanted(a, b, true);
    }
};

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairWanted(static_cast<btCollisionObject*>(p0->m_clientObject),
                          static_cast<btCollisionObject*>(p1->m_clientObject), false);
    }
};

// Which objects a query looks at: own objects by their collider, bodies by what their parts
// can match. A body none of whose parts the query takes can only give results that would be
// dropped one by one, so it skips the narrow phase; the parts of one that passes are still
// checked one by one.
struct QueryFilter {
    uint32_t mask;
    bool hitTriggers;
    bool Accepts(const PhysicsColliderEntry* e) const {
        return e && (mask & (1u << e->Layer())) && (hitTriggers || !e->trigger);
    }
    bool AcceptsBody(const PhysicsBodyEntry& b) const {
        return std::any_of(b.parts.begin(), b.parts.end(), [this](auto* p) { return Accepts(p); });
    }
    bool AcceptsProxy(const btBroadphaseProxy* p) const {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == kColliderObject)
            return Accepts(static_cast<PhysicsColliderEntry*>(o->getUserPointer()));
        return o->getUserIndex() == kBodyObject &&
               AcceptsBody(*static_cast<PhysicsBodyEntry*>(o->getUserPointer()));
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    int child = -1; // the compound child being tested, when the walk tests one itself
    struct Hit {
        PhysicsColliderEntry* entry;
        float fraction;
        btVector3 normal;
    };
    // The nearest hit needs no list, so a ray allocates nothing.
    Hit nearest{nullptr, 1.0f, btVector3(0, 0, 0)};
    std::vector<Hit> hits; // every hit, when `all`

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptsProxy(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : child;
        PhysicsColliderEntry* e = Resolve(r.m_collisionObject, index);
        if (!filter.Accepts(e)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back({e, r.m_hitFraction, n});
            return m_closestHitFraction;
        }
        if (!nearest.entry || r.m_hitFraction < nearest.fraction) nearest = {e, r.m_hitFraction, n};
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// A ray in a shape's own frame, from `a` to `b`, that the convex cast would surely find no
// hit on: it starts deep inside the shape (a cast that starts inside finds nothing), or it
// passes clear of it. `slack` keeps both answers well clear of the cast's tolerance, so a
// cast left out is one that would have found nothing.
bool RaySurelyMisses(const btCollisionShape& shape, const btVector3& a, const btVector3& b) {
    constexpr float slack = 0.01f;
    // Whether the segment misses the box |x_i| <= h_i grown by the slack.
    auto missesBox = [&](const btVector3& h) {
        float t0 = 0.0f, t1 = 1.0f;
        for (int i = 0; i < 3; ++i) {
            const float lo = -h[i] - slack, hi = h[i] + slack, d = b[i] - a[i];
            if (std::abs(d) < 1e-12f) {
                if (a[i] < lo || a[i] > hi) return true;
                continue;
            }
            float u = (lo - a[i]) / d, v = (hi - a[i]) / d;
            if (u > v) std::swap(u, v);
            t0 = std::max(t0, u);
            t1 = std::min(t1, v);
            if (t0 > t1) return true;
        }
        return false;
    };
    // The distance from `p` to the segment from `s0` to `s1`.
    auto toSegment = [](const btVector3& p, const btVector3& s0, const btVector3& s1) {
        const btVector3 d = s1 - s0;
        const float len2 = d.length2();
        const float t = len2 > 0.0f ? std::clamp((p - s0).dot(d) / len2, 0.0f, 1.0f) : 0.0f;
        return (p - (s0 + d * t)).length();
    };
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        return a.length() < r - slack || toSegment(btVector3(0, 0, 0), a, b) > r + slack;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(shape);
        const float r = c.getRadius();
        btVector3 tip(0, 0, 0);
        tip[c.getUpAxis()] = c.getHalfHeight();
        if (toSegment(a, -tip, tip) < r - slack) return true;
        btVector3 h(r, r, r);
        h[c.getUpAxis()] += c.getHalfHeight();
        return missesBox(h);
    }
    default:
        return false;
    }
}

// A ray in a box's own frame, from `a` to `b`, against the box |x_i| <= h_i: where it enters
// (a fraction of the way) and through which face. A ray that starts inside finds nothing, as
// the convex cast has it; the convex cast itself stops short of the face, and near an edge it
// reports hits that are not there.
bool RayIntoBox(const btVector3& a, const btVector3& b, const btVector3& h, float& fraction,
                btVector3& normal) {
    float enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = b[i] - a[i];
        if (d == 0.0f) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - a[i]) / d, t1 = (h[i] - a[i]) / d, s = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t1);
    }
    if (axis < 0 || enter > exit || enter < 0.0f || enter > 1.0f) return false;
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = side;
    return true;
}

// The world's ray walk, with the query's filter applied to whole bodies and to each part
// before any shape is tested, and casts that cannot find anything left out. The objects and
// parts are visited in the order the world's own walk takes, so ties come out the same.
struct RayWalk : btBroadphaseRayCallback {
    RayCallback& cb;
    btTransform from, to;

    RayWalk(const btVector3& a, const btVector3& b, RayCallback& callback) : cb(callback) {
        from.setIdentity();
        from.setOrigin(a);
        to.setIdentity();
        to.setOrigin(b);
        btVector3 dir = (b - a).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(b - a);
    }

    void TestShape(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& at,
                   int child) {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            float fraction = 1.0f;
            btVector3 normal;
            if (!RayIntoBox(at.invXform(from.getOrigin()), at.invXform(to.getOrigin()), h, fraction,
                            normal) ||
                !(fraction < cb.m_closestHitFraction))
                return;
            btCollisionWorld::LocalRayResult r(o, nullptr, at.getBasis() * normal, fraction);
            cb.child = child;
            cb.addSingleResult(r, true);
            cb.child = -1;
            return;
        }
        if (shape->isConvex() &&
            RaySurelyMisses(*shape, at.invXform(from.getOrigin()), at.invXform(to.getOrigin())))
            return;
        btCollisionObjectWrapper wrap(nullptr, shape, o, at, -1, child);
        cb.child = child;
        btCollisionWorld::rayTestSingleInternal(from, to, &wrap, cb);
        cb.child = -1;
    }

    struct PartTester : btDbvt::ICollide {
        RayWalk& walk;
        const btCollisionObject* o;
        PartTester(RayWalk& w, const btCollisionObject* object) : walk(w), o(object) {}
        void Process(const btDbvtNode* leaf) override { walk.TestPart(o, leaf->dataAsInt); }
    };

    void TestPart(const btCollisionObject* o, int i) {
        const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
        const auto* part =
            static_cast<const PhysicsColliderEntry*>(compound->getChildShape(i)->getUserPointer());
        if (part && !cb.filter.Accepts(part)) return;
        const btTransform at = o->getWorldTransform() * compound->getChildTransform(i);
        TestShape(o, compound->getChildShape(i), at, i);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing comes nearer than a hit at the start.
        if (cb.m_closestHitFraction == 0.0f) return false;
        if (!cb.filter.AcceptsProxy(proxy)) return true;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape->isCompound()) {
            TestShape(o, shape, o->getWorldTransform(), -1);
            return true;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // The parts' tree also decides which parts a ray along an edge meets.
        if (const btDbvt* tree = compound->getDynamicAabbTree()) {
            PartTester tester(*this, o);
            btDbvt::rayTest(tree->m_root, o->getWorldTransform().inverseTimes(from).getOrigin(),
                            o->getWorldTransform().inverseTimes(to).getOrigin(), tester);
        } else {
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                TestPart(o, i);
        }
        return true;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<PhysicsColliderEntry*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptsProxy(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        bool firstIsProbe = w0->getCollisionObject() == probe;
        PhysicsColliderEntry* e = firstIsProbe ? Resolve(w1, index1) : Resolve(w0, index0);
        if (filter.Accepts(e)) found.push_back(e);
        return 0;
    }
};

struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
        return true;
    }
};

// Damping per step from a per-second drag, so that drag d slows a body by 1 / (1 + d dt).
float DampingFromDrag(float drag) {
    const float dt = Time::FixedDeltaTime();
    return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::vector<std::unique_ptr<PhysicsColliderEntry>> colliders;
    std::vector<std::unique_ptr<PhysicsBodyEntry>> bodies;
    std::vector<std::unique_ptr<PhysicsJointEntry>> joints;
    bool jointsPending = false; // some joint wants building or is waiting for its bodies
    std::unordered_map<uint64_t, PhysicsColliderEntry*> bySeq;
    uint64_t nextSeq = 1;
    ContactTracker tracker;
    // Solid contacts seen this step, from the lower-numbered side.
    std::vector<std::pair<ContactTracker::Key, ContactPoint>> contacts;
    glm::vec3 gravity{0.0f};
    // The watched flags want refreshing: objects or parts came or went.
    bool watchDirty = true;
    // The colliders outside a compound (own simulation objects, or waiting for a shape), the
    // only ones the sync visits one by one; rebuilt when the structure changed.
    std::vector<PhysicsColliderEntry*> loose;
    bool looseDirty = true;
    // Awake bodies moved since their bounds in the broadphase were taken.
    bool aabbsStale = false;
    uint64_t watchedGeneration = 0;
    bool changed = true;
    uint64_t syncedFrame = ~0ull;
    // Transform::Moves() when the last full sync ended, if nothing moved during it.
    uint64_t syncedMoves = ~0ull;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        gCompoundChildShapePairCallback = ChildPairWanted;
        gCompoundCompoundChildShapePairCallback = ChildPairWanted;
        ApplyGravity();
    }

    ~Impl() {
        for (auto& j : joints) {
            if (j->constraint) world.removeConstraint(j->constraint.get());
            j->joint->_entry = nullptr;
        }
        for (auto& c : colliders) {
            if (c->object) world.removeCollisionObject(c->object.get());
            c->collider->_entry = nullptr;
        }
        for (auto& b : bodies) {
            world.removeRigidBody(b->rb.get());
            b->body->_entry = nullptr;
        }
    }

    void RayTest(const btVector3& from, const btVector3& to, RayCallback& cb) {
        RayWalk walk(from, to, cb);
        broadphase.rayTest(from, to, walk);
    }

    // Objects, bodies or compound parts came, went or moved between them.
    void StructureChanged() { watchDirty = looseDirty = true; }

    PhysicsColliderEntry* Find(uint64_t seq) const {
        auto it = bySeq.find(seq);
        return it == bySeq.end() ? nullptr : it->second;
    }

    void ApplyGravity() {
        gravity = Physics::Gravity();
        world.setGravity(ToBt(gravity));
        for (auto& b : bodies)
            if (b->body->UseGravity()) b->rb->setGravity(ToBt(gravity));
    }

    static PhysicsBodyEntry* FindBody(const Collider& c) {
        for (GameObject* o = c.GetGameObject(); o; o = o->Parent())
            if (Rigidbody* rb = o->GetComponent<Rigidbody>()) return rb->_entry;
        return nullptr;
    }

    // FindBody for a moved collider: the sync asks for every moved part every step.
    static PhysicsBodyEntry* FindBody(PhysicsColliderEntry& e) {
        const GameObject* o = e.collider->GetGameObject();
        size_t i = 0;
        for (; o && i < e.bodyPath.size(); o = o->Parent(), ++i)
            if (e.bodyPath[i].first != o->Id() || e.bodyPath[i].second != o->StructureVersion()) break;
        // The whole path matched and it ends where it ended before: at the body, or at the root.
        if (i == e.bodyPath.size() && i > 0 && (e.pathBody || !o))
            return e.pathBody ? e.pathBody->_entry : nullptr;
        e.bodyPath.clear();
        e.pathBody = nullptr;
        for (o = e.collider->GetGameObject(); o; o = o->Parent()) {
            e.bodyPath.emplace_back(o->Id(), o->StructureVersion());
            if (Rigidbody* rb = o->GetComponent<Rigidbody>()) {
                e.pathBody = rb;
                return rb->_entry;
            }
        }
        return nullptr;
    }

    // Where the simulated body sits: the object's pose moved to the centre of mass.
    static btTransform BodyPose(const PhysicsBodyEntry& b) {
        Transform* t = b.body->GetTransform();
        return btTransform(ToBt(t->Rotation()), ToBt(t->Position())) *
               btTransform(btQuaternion::getIdentity(), b.com);
    }

    // A point of the object's local space, from its origin along its axes: scaled, unturned.
    static btVector3 AlongAxes(const Transform& t, const glm::vec3& local) {
        return ToBt(glm::inverse(t.Rotation()) * (t.TransformPoint(local) - t.Position()));
    }

    static btVector3 CentreOf(const PhysicsBodyEntry& b) {
        return AlongAxes(*b.body->GetTransform(), b.body->CenterOfMass());
    }

    // --- shapes -----------------------------------------------------------------------

    bool BuildShape(PhysicsColliderEntry& e) {
        ColliderShape s = e.collider->Shape();
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btTriangleMesh> triangles;
        switch (s.GetKind()) {
        case ColliderShape::Kind::Box: {
            btVector3 h = ToBt(glm::max(s.HalfExtents(), glm::vec3(1e-3f)));
            auto box = std::make_unique<btBoxShape>(h);
            // Bullet keeps its margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.2f * h[h.minAxis()]));
            shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            shape = std::make_unique<btSphereShape>(std::max(s.Radius(), 1e-3f));
            break;
        case ColliderShape::Kind::Capsule: {
            float r = std::max(s.Radius(), 1e-3f), segment = std::max(s.Height() - 2.0f * r, 0.0f);
            if (s.Axis() == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, segment);
            else if (s.Axis() == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, segment);
            else
                shape = std::make_unique<btCapsuleShape>(r, segment);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (const auto& m = s.MeshData()) {
                size_t bad = 0;
                for (size_t i = 0; i + 2 < m->indices.size(); i += 3)
                    bad +=
                        std::max({m->indices[i], m->indices[i + 1], m->indices[i + 2]}) >= m->vertices.size();
                if (bad)
                    Log::Warning("[Physics] mesh collider on " + e.collider->Name() + ": " +
                                 std::to_string(bad) + " triangles name missing vertices and are left out");
            }
            std::vector<glm::vec3> verts;
            std::vector<int> tris;
            s.AppendTriangles(ShapePose{}, verts, tris);
            if (tris.empty()) {
                // No mesh yet is a collider still being set up; an empty one is bad data.
                if (s.MeshData())
                    Log::Warning("[Physics] mesh collider on " + e.collider->Name() +
                                 " has no triangles; it collides with nothing");
                e.built = s;
                e.shapeDirty = false; // tried once; a new mesh marks it again
                return false;
            }
            triangles = std::make_unique<btTriangleMesh>();
            for (size_t i = 0; i + 2 < tris.size(); i += 3)
                triangles->addTriangle(ToBt(verts[tris[i]]), ToBt(verts[tris[i + 1]]),
                                       ToBt(verts[tris[i + 2]]));
            shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
            break;
        }
        }
        shape->setUserPointer(&e);
        // The object keeps pointing at the old shape until the caller swaps it in.
        if (e.object) e.object->setCollisionShape(shape.get());
        e.shape = std::move(shape);
        e.triangles = std::move(triangles);
        e.built = s;
        e.shapeDirty = false;
        return true;
    }

    // --- placing colliders --------------------------------------------------------------

    void Place(PhysicsColliderEntry& e) {
        StructureChanged();
        PhysicsBodyEntry* body = FindBody(*e.collider);
        e.stamp = e.collider->GetTransform()->ChangeStamp();
        if (!e.shape) {
            e.body = body;
            return;
        }
        if (body && !e.trigger && e.built.GetKind() != ColliderShape::Kind::Mesh)
            AttachPart(*body, e);
        else
            PlaceOwn(e, body);
        changed = true;
    }

    void Unplace(PhysicsColliderEntry& e) {
        StructureChanged();
        if (e.inCompound) {
            DetachPart(*e.body, e);
        } else if (e.object) {
            if (!e.body && !e.trigger) WakeAround(e.object.get());
            world.removeCollisionObject(e.object.get());
            e.object.reset();
            if (e.body) std::erase(e.body->riders, &e);
        }
        e.body = nullptr;
        changed = true;
    }

    void PlaceOwn(PhysicsColliderEntry& e, PhysicsBodyEntry* body) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.shape.get());
        obj->setUserPointer(&e);
        obj->setUserIndex(kColliderObject);
        obj->setWorldTransform(ToBt(e.collider->Pose()));
        obj->setInterpolationWorldTransform(obj->getWorldTransform());
        obj->setFriction(kFriction);
        bool moving = e.trigger || body;
        if (e.trigger)
            obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
        else
            obj->setCollisionFlags(body ? btCollisionObject::CF_KINEMATIC_OBJECT
                                        : btCollisionObject::CF_STATIC_OBJECT);
        // Triggers and carried parts stay awake so their pairs are always tested; static
        // solids sleep, so bodies resting on them cost nothing.
        obj->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        e.object = std::move(obj);
        e.body = body;
        e.inCompound = false;
        if (body) body->riders.push_back(&e);
        if (!moving) WakeAround(e.object.get());
    }

    btTransform PartLocal(const PhysicsBodyEntry& b, const PhysicsColliderEntry& e) const {
        return BodyPose(b).inverse() * ToBt(e.collider->Pose());
    }

    void AttachPart(PhysicsBodyEntry& b, PhysicsColliderEntry& e) {
        e.local = PartLocal(b, e);
        b.compound->addChildShape(e.local, e.shape.get());
        b.parts.push_back(&e);
        e.body = &b;
        e.inCompound = true;
        PartsChanged(b);
    }

    void DetachPart(PhysicsBodyEntry& b, PhysicsColliderEntry& e) {
        auto it = std::find(b.parts.begin(), b.parts.end(), &e);
        if (it != b.parts.end()) {
            size_t i = static_cast<size_t>(it - b.parts.begin());
            // Bullet moves the last child into the freed slot; the mirror does the same.
            b.compound->removeChildShapeByIndex(static_cast<int>(i));
            b.parts[i] = b.parts.back();
            b.parts.pop_back();
        }
        e.inCompound = false;
        e.body = nullptr;
        WakeAround(b.rb.get());
        PartsChanged(b);
    }

    void PartsChanged(PhysicsBodyEntry& b) {
        StructureChanged();
        b.compound->recalculateLocalAabb();
        // Compound pairs cost several times a plain pair, and most bodies have one collider.
        b.direct = b.parts.size() == 1 && b.parts[0]->collider->GetGameObject() == b.body->GetGameObject() &&
                   SameTransform(b.parts[0]->local, btTransform::getIdentity());
        btCollisionShape* shape = b.direct ? b.parts[0]->shape.get() : b.compound.get();
        if (b.rb->getCollisionShape() != shape) b.rb->setCollisionShape(shape);
        const bool capsule = std::any_of(b.parts.begin(), b.parts.end(), [](const PhysicsColliderEntry* p) {
            return p->built.GetKind() == ColliderShape::Kind::Capsule;
        });
        b.rb->setRollingFriction(capsule ? kCapsuleRollingFriction : 0.0f);
        UpdateMass(b);
        // Contact points name compound children by index; the indices just moved.
        if (b.rb->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.rb->getBroadphaseHandle(),
                                                                      &dispatcher);
        world.updateSingleAabb(b.rb.get());
        if (!b.kinematic) b.rb->activate(true);
    }

    void WakeAround(btCollisionObject* o) {
        if (!o->getBroadphaseHandle()) return;
        RefreshAabbs();
        btVector3 mn, mx;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        btVector3 pad(0.05f, 0.05f, 0.05f);
        WakeCallback cb;
        broadphase.aabbTest(mn - pad, mx + pad, cb);
    }

    // --- bodies ---------------------------------------------------------------------------

    void UpdateMass(PhysicsBodyEntry& b) {
        Rigidbody& rb = *b.body;
        btRigidBody& body = *b.rb;
        if (b.kinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            // Else the world inertia of its dynamic days stays, and joints and contacts
            // solve as if it could turn.
            body.updateInertiaTensor();
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            btCollisionShape* shape = body.getCollisionShape();
            if (!b.parts.empty()) shape->calculateLocalInertia(rb.Mass(), inertia);
            body.setMassProps(rb.Mass(), inertia);
            body.updateInertiaTensor();
            // Fast small bodies would tunnel through thin walls without a swept test.
            if (!b.parts.empty()) {
                btVector3 mn, mx;
                shape->getAabb(btTransform::getIdentity(), mn, mx);
                btVector3 ext = mx - mn;
                float smallest = std::min({ext.x(), ext.y(), ext.z()});
                body.setCcdMotionThreshold(0.5f * smallest);
                body.setCcdSweptSphereRadius(0.4f * smallest);
            }
        }
    }

    void ApplySettings(PhysicsBodyEntry& b) {
        Rigidbody& rb = *b.body;
        btRigidBody& body = *b.rb;
        b.kinematic = rb.IsKinematic();
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        UpdateMass(b);
        body.setDamping(DampingFromDrag(rb.Drag()), DampingFromDrag(rb.AngularDrag()));
        int c = rb.Constraints();
        body.setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                       c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                       c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                        c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                        c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
        body.setFlags(rb.UseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
        body.setSleepingThresholds(rb.SleepThreshold(), rb.AngularSleepThreshold());
        body.setGravity(rb.UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
        if (b.kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
    }

    void AddToWorld(PhysicsBodyEntry& b) {
        world.addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Adding resets the gravity of bodies that use the world's.
        b.rb->setGravity(b.body->UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    }

    // --- stepping ---------------------------------------------------------------------------

    void SyncBody(PhysicsBodyEntry& b) {
        Transform* t = b.transform;
        const uint64_t bodyStamp = t->ChangeStamp();
        bool moved = bodyStamp != b.stamp;
        // The body's pose, taken once for the body and all its moved parts.
        btTransform pose;
        bool posed = false;
        if (moved) {
            pose = BodyPose(b);
            posed = true;
            b.rb->setWorldTransform(pose);
            // Kinematic bodies get their velocity from the move; others are teleported.
            if (!b.kinematic) {
                b.rb->setInterpolationWorldTransform(pose);
                b.rb->activate(true);
            }
            b.stamp = t->ChangeStamp();
        }
        // A body that is its own collider, unmoved, with no shape or placement change in the
        // world since the last sync, has nothing more to look at.
        if (!moved && !changed && b.direct) return;
        std::vector<PhysicsColliderEntry*> rebuild, leaving;
        bool partsMoved = false;
        for (size_t i = 0; i < b.parts.size(); ++i) {
            PhysicsColliderEntry* p = b.parts[i];
            // A body's own collider shares its transform, read just above.
            uint64_t stamp = p->transform == t ? bodyStamp : p->transform->ChangeStamp();
            if (!p->shapeDirty && stamp == p->stamp) continue;
            p->stamp = stamp;
            // Reparenting moves the transform, so a collider taken out from under this
            // body shows up here.
            if (FindBody(*p) != &b) {
                leaving.push_back(p);
                continue;
            }
            if (p->shapeDirty || !p->collider->Shape().SameAs(p->built)) {
                rebuild.push_back(p);
                continue;
            }
            if (!posed) {
                pose = BodyPose(b);
                posed = true;
            }
            btTransform local = pose.inverse() * ToBt(p->collider->Pose());
            if (!SameTransform(local, p->local)) {
                p->local = local;
                b.compound->updateChildTransform(static_cast<int>(i), local, false);
                partsMoved = true;
            }
        }
        for (PhysicsColliderEntry* p : rebuild) {
            DetachPart(b, *p);
            if (BuildShape(*p))
                AttachPart(b, *p);
            else
                p->body = &b;
        }
        for (PhysicsColliderEntry* p : leaving) {
            Unplace(*p);
            Place(*p);
        }
        if (partsMoved) {
            b.compound->recalculateLocalAabb();
            if (!b.kinematic) b.rb->activate(true);
        }
        if (moved || partsMoved) world.updateSingleAabb(b.rb.get());
    }

    void SyncOwn(PhysicsColliderEntry& e) {
        Transform* t = e.transform;
        uint64_t stamp = t->ChangeStamp();
        if (!e.shapeDirty && stamp == e.stamp) return;
        e.stamp = stamp;
        if (FindBody(e) != e.body) {
            Unplace(e);
            Place(e);
            return;
        }
        bool isStatic = !e.body && !e.trigger;
        if (isStatic) WakeAround(e.object.get());
        if (e.shapeDirty || !e.collider->Shape().SameAs(e.built)) {
            std::unique_ptr<btCollisionShape> old = std::move(e.shape);
            std::unique_ptr<btTriangleMesh> oldTriangles = std::move(e.triangles);
            if (!BuildShape(e)) {
                world.removeCollisionObject(e.object.get());
                e.object.reset();
                if (e.body) std::erase(e.body->riders, &e);
                return;
            }
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(e.object->getBroadphaseHandle(),
                                                                      &dispatcher);
        }
        e.object->setWorldTransform(ToBt(e.collider->Pose()));
        world.updateSingleAabb(e.object.get());
        if (isStatic) WakeAround(e.object.get());
    }

    // `step`: a step follows, and each body's velocity before it is kept for the events.
    void SyncAll(bool step = false) {
        if (Physics::Gravity() != gravity) ApplyGravity();
        // No transform anywhere has moved since a sync that read every stamp, and nothing
        // came, went or changed shape: each entry would find itself unchanged. A pile at rest
        // costs no walk.
        const uint64_t moves = Transform::Moves();
        if (!changed && !looseDirty && !jointsPending && moves == syncedMoves) {
            if (step)
                for (auto& b : bodies)
                    b->preStepVelocity = b->rb->getLinearVelocity();
            return;
        }
        for (auto& b : bodies) {
            SyncBody(*b);
            if (step) b->preStepVelocity = b->rb->getLinearVelocity();
        }
        if (looseDirty) {
            looseDirty = false;
            loose.clear();
            for (auto& c : colliders)
                if (!c->inCompound) loose.push_back(c.get());
        }
        // Placing may move an entry in or out of a compound meanwhile; the entries stay.
        for (size_t i = 0; i < loose.size(); ++i) {
            PhysicsColliderEntry& e = *loose[i];
            if (e.object)
                SyncOwn(e);
            else if (!e.inCompound && e.shapeDirty && BuildShape(e))
                Place(e); // a mesh that had no triangles got some
        }
        SyncJoints();
        syncedMoves = Transform::Moves() == moves ? moves : ~0ull;
    }

    void WriteBack() {
        for (auto& b : bodies) {
            if (b->kinematic || !b->rb->isActive()) continue;
            const btTransform x =
                b->rb->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b->com);
            Transform* t = b->transform;
            t->SetPositionAndRotation(ToGlm(x.getOrigin()), ToGlm(x.getRotation()));
            b->stamp = t->ChangeStamp();
            for (PhysicsColliderEntry* p : b->parts)
                p->stamp = p->transform->ChangeStamp();
            aabbsStale = true;
        }
    }

    // The next step bounds every awake body again, so bounds follow the written poses only
    // when a query comes first.
    void RefreshAabbs() {
        if (!aabbsStale) return;
        aabbsStale = false;
        for (auto& b : bodies)
            if (!b->kinematic && b->rb->isActive()) world.updateSingleAabb(b->rb.get());
    }

    // Only pairs where a side has contact handlers are tracked, and that is decided before
    // any point is read: a pile of bodies that nobody listens to costs what the simulation
    // costs. A handler added to an object that already touches another starts a new pair,
    // so it gets its enter.
    void CollectPairs() {
        contacts.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (!Watched(o0) && !Watched(o1)) continue;
            // Manifolds of pairs that stopped being tested keep their last points.
            if (!PairWanted(o0, o1, true)) continue;
            ContactTracker::Key lastKey;
            for (int k = 0; k < points; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                PhysicsColliderEntry* c0 = Resolve(o0, p.m_index0);
                PhysicsColliderEntry* c1 = Resolve(o1, p.m_index1);
                if (!c0 || !c1 || c0 == c1 || !LayersCollide(c0, c1)) continue;
                // A compound body may listen on some parts only.
                if (!HasHandlers(*c0) && !HasHandlers(*c1)) continue;
                bool trigger = c0->trigger || c1->trigger;
                if (p.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
                ContactTracker::Key key = ContactTracker::MakeKey(c0->seq, c1->seq);
                // A manifold's points mostly name the same pair; tell the tracker once.
                if (!(key == lastKey)) tracker.Observe(c0->seq, c1->seq, trigger);
                lastKey = key;
                if (trigger) continue;
                // The normal on B points towards A; store it for the lower-numbered side.
                glm::vec3 normal = ToGlm(p.m_normalWorldOnB);
                if (key.a != c0->seq) normal = -normal;
                glm::vec3 point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                contacts.push_back({key, ContactPoint{point, normal, p.getDistance()}});
            }
        }
        if (contacts.size() > 1)
            std::stable_sort(contacts.begin(), contacts.end(),
                             [](auto& l, auto& r) { return l.first < r.first; });
    }

    // --- joints -------------------------------------------------------------------------------

    static btTransform FrameIn(const PhysicsBodyEntry& b, const glm::vec3& anchor, const glm::quat& frame) {
        return btTransform(ToBt(frame), AlongAxes(*b.body->GetTransform(), anchor) - b.com);
    }

    // The connected side is the constraint's first body, so the cone hangs from it.
    void Connect(PhysicsJointEntry& j) {
        ConeTwistJoint& c = *j.joint;
        Rigidbody* ownBody = c.GetComponent<Rigidbody>();
        PhysicsBodyEntry* own = ownBody ? ownBody->_entry : nullptr;
        if (!own) return;
        PhysicsBodyEntry* other = nullptr;
        const Ref<Rigidbody> connected = c.ConnectedBody();
        if (connected.WasSet()) {
            Rigidbody* body = connected.Get();
            other = body ? body->_entry : nullptr;
            if (!other || other == own) return;
        }
        const btTransform ownFrame = FrameIn(*own, c.Anchor(), c.Frame());
        const btTransform otherFrame = other
                                           ? FrameIn(*other, c.ConnectedAnchor(), c.ConnectedFrame())
                                           : btTransform(ToBt(c.ConnectedFrame()), ToBt(c.ConnectedAnchor()));
        btRigidBody& first = other ? *other->rb : btTypedConstraint::getFixedBody();
        auto joint = std::make_unique<btConeTwistConstraint>(first, *own->rb, otherFrame, ownFrame);
        joint->setLimit(glm::radians(c.SwingZ()), glm::radians(c.SwingY()), glm::radians(c.Twist()));
        const bool apart = other && !c.EnableCollision();
        world.addConstraint(joint.get(), apart);
        // Contacts the two made before they were joined would push them still.
        if (apart && own->rb->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(own->rb->getBroadphaseHandle(),
                                                                      &dispatcher);
        j.constraint = std::move(joint);
        j.own = own;
        j.other = other;
        for (PhysicsBodyEntry* b : {own, other})
            if (b && !b->kinematic) b->rb->activate(true);
    }

    void Disconnect(PhysicsJointEntry& j) {
        if (!j.constraint) return;
        world.removeConstraint(j.constraint.get());
        for (PhysicsBodyEntry* b : {j.own, j.other})
            if (b && !b->kinematic) b->rb->activate(true);
        j.constraint.reset();
        j.own = j.other = nullptr;
        jointsPending = true;
    }

    void DisconnectJointsOf(const PhysicsBodyEntry& b) {
        for (auto& j : joints)
            if (j->own == &b || j->other == &b) Disconnect(*j);
    }

    void SyncJoints() {
        if (!jointsPending) return;
        for (auto& j : joints) {
            if (j->dirty) {
                j->dirty = false;
                Disconnect(*j);
            }
            if (!j->constraint) Connect(*j);
        }
        jointsPending = false;
    }

    // --- events -------------------------------------------------------------------------------

    struct Side {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        glm::vec3 velocity{0.0f};
        PhysicsColliderEntry* entry = nullptr; // null once the collider has left the world
    };

    Side SideOf(PhysicsColliderEntry& e) const {
        Side s{e.collider, nullptr, glm::vec3(0.0f), &e};
        if (e.body) {
            s.body = e.body->body;
            s.velocity =
                e.body->kinematic ? ToGlm(e.body->rb->getLinearVelocity()) : ToGlm(e.body->preStepVelocity);
        }
        return s;
    }

    // Most objects have no handlers; the answer is kept until the component list changes.
    static bool HasHandlers(PhysicsColliderEntry& e) {
        // Steps in a row where no handler came or went need no look at the object.
        const uint64_t generation = IContactHandler::Generation();
        if (e.checkedGeneration == generation) return e.hasHandlers;
        e.checkedGeneration = generation;
        const auto& comps = e.collider->GetGameObject()->Components();
        ObjectId last = comps.back()->Id();
        if (comps.size() != e.checkedCount || last != e.checkedLast) {
            e.checkedCount = comps.size();
            e.checkedLast = last;
            e.hasHandlers = std::any_of(comps.begin(), comps.end(), [](auto& c) {
                return dynamic_cast<IContactHandler*>(c.get()) != nullptr;
            });
        }
        return e.hasHandlers;
    }

    // Whether a collider of this simulation object has handlers on its object, as the last
    // RefreshWatched found: the flag sits on the simulation object, which the manifold has
    // at hand, so an unwatched pair costs no look further.
    static bool Watched(const btCollisionObject* o) { return o->getUserIndex2() == 1; }

    void RefreshWatched() {
        const uint64_t generation = IContactHandler::Generation();
        if (!watchDirty && watchedGeneration == generation) return;
        watchDirty = false;
        watchedGeneration = generation;
        for (auto& b : bodies)
            b->rb->setUserIndex2(std::any_of(b->parts.begin(), b->parts.end(),
                                             [](PhysicsColliderEntry* p) { return HasHandlers(*p); })
                                     ? 1
                                     : 0);
        for (auto& c : colliders)
            if (c->object) c->object->setUserIndex2(HasHandlers(*c) ? 1 : 0);
    }

    // What one delivery works with, kept from step to step so that steady contacts allocate
    // nothing. Callbacks may raise more events (a collider that leaves owes exits at once),
    // so each nesting level has its own.
    struct Scratch {
        std::vector<Ref<Component>> handlers;
        Collision collision;
    };
    std::vector<std::unique_ptr<Scratch>> scratch;
    size_t scratchDepth = 0;

    struct ScratchUse {
        Impl& w;
        Scratch& s;
        explicit ScratchUse(Impl& world) : w(world), s(world.Acquire()) {}
        ~ScratchUse() { --w.scratchDepth; }
        ScratchUse(const ScratchUse&) = delete;
        ScratchUse& operator=(const ScratchUse&) = delete;
    };

    Scratch& Acquire() {
        if (scratchDepth == scratch.size()) scratch.push_back(std::make_unique<Scratch>());
        Scratch& s = *scratch[scratchDepth++];
        s.handlers.clear();
        return s;
    }

    // The awake handlers on the object of `self`; false when there are none.
    static bool Gather(const Side& self, std::vector<Ref<Component>>& out) {
        if (self.entry && !HasHandlers(*self.entry)) return false;
        for (auto& c : self.collider->GetGameObject()->Components())
            if (c->IsAwake() && dynamic_cast<IContactHandler*>(c.get())) out.emplace_back(c.get());
        return !out.empty();
    }

    void Notify(Scratch& sc, const Side& self, const Side& other, bool trigger, ContactTracker::Phase phase,
                bool flip, const std::pair<ContactTracker::Key, ContactPoint>* first, size_t count) {
        Ref<Collider> otherRef(other.collider);
        if (trigger) {
            for (auto& ref : sc.handlers) {
                auto* h = dynamic_cast<IContactHandler*>(ref.Get());
                if (!h || !otherRef) continue;
                if (phase == ContactTracker::Phase::Enter)
                    h->OnTriggerEnter(other.collider);
                else if (phase == ContactTracker::Phase::Stay)
                    h->OnTriggerStay(other.collider);
                else
                    h->OnTriggerExit(other.collider);
            }
            return;
        }
        Collision& col = sc.collision;
        col.thisCollider = self.collider;
        col.collider = other.collider;
        col.rigidbody = other.body;
        col.gameObject = other.body ? other.body->GetGameObject() : other.collider->GetGameObject();
        col.velocity = self.velocity;
        col.relativeVelocity = self.velocity - other.velocity;
        col.contacts.clear();
        for (size_t i = 0; i < count; ++i) {
            ContactPoint cp = first[i].second;
            if (flip) cp.normal = -cp.normal;
            col.contacts.push_back(cp);
        }
        for (auto& ref : sc.handlers) {
            auto* h = dynamic_cast<IContactHandler*>(ref.Get());
            if (!h || !otherRef) continue;
            if (phase == ContactTracker::Phase::Enter)
                h->OnCollisionEnter(col);
            else if (phase == ContactTracker::Phase::Stay)
                h->OnCollisionStay(col);
            else
                h->OnCollisionExit(col);
        }
    }

    // A side hears of a pair only while its object has handlers: the enter goes to the first
    // step they are there, and once they are gone nothing more is said (no exit either).
    void Deliver(const std::vector<ContactTracker::Change>& changes) {
        for (const ContactTracker::Change& ch : changes) {
            const std::pair<ContactTracker::Key, ContactPoint>* first = nullptr;
            size_t count = 0;
            if (!ch.trigger && ch.phase != ContactTracker::Phase::Exit) {
                auto range =
                    std::equal_range(contacts.begin(), contacts.end(), std::pair{ch.key, ContactPoint{}},
                                     [](auto& l, auto& r) { return l.first < r.first; });
                first = range.first == range.second ? nullptr : &*range.first;
                count = static_cast<size_t>(range.second - range.first);
            }
            for (uint8_t side : {uint8_t(1), uint8_t(2)}) {
                // Each side is looked up again: the other side's callbacks may have removed it.
                PhysicsColliderEntry* self = Find(side == 1 ? ch.key.a : ch.key.b);
                PhysicsColliderEntry* other = Find(side == 1 ? ch.key.b : ch.key.a);
                if (!self || !other) break;
                ContactTracker::Phase phase = ch.phase;
                if (phase == ContactTracker::Phase::Exit && !(ch.sides & side)) continue;
                ScratchUse use(*this);
                Side me = SideOf(*self);
                const bool listens = Gather(me, use.s.handlers);
                if (phase != ContactTracker::Phase::Exit) {
                    uint8_t bits = 0;
                    if (!tracker.Lookup(ch.key, bits)) break;
                    bool announced = bits & side;
                    if (!listens) {
                        if (announced) tracker.ClearAnnounced(ch.key, side);
                        continue;
                    }
                    phase = announced ? ContactTracker::Phase::Stay : ContactTracker::Phase::Enter;
                    if (!announced) tracker.MarkAnnounced(ch.key, side);
                } else if (!listens) {
                    continue;
                }
                Notify(use.s, me, SideOf(*other), ch.trigger, phase, side == 2, first, count);
            }
        }
    }

    // Exits owed when a collider leaves the world: to the other side, at once.
    void RaiseExits(const std::vector<ContactTracker::Change>& owed, const Side& leaving) {
        for (const ContactTracker::Change& ch : owed) {
            uint64_t otherSeq = ch.sides == 1 ? ch.key.a : ch.key.b;
            PhysicsColliderEntry* other = Find(otherSeq);
            if (!other) continue;
            ScratchUse use(*this);
            Side me = SideOf(*other);
            if (Gather(me, use.s.handlers))
                Notify(use.s, me, leaving, ch.trigger, ContactTracker::Phase::Exit, false, nullptr, 0);
        }
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld* PhysicsWorld::Current() { return gWorld; }

PhysicsWorld& PhysicsWorld::Ensure() {
    InstallHooks();
    if (!gWorld) gWorld = new PhysicsWorld();
    return *gWorld;
}

void PhysicsWorld::InstallHooks() {
    if (gHooks) return;
    gHooks = true;
    Runtime::AddHook(FramePhase::PhysicsStep, [] {
        if (gWorld) gWorld->Step(Time::FixedDeltaTime());
    });
    Runtime::AddHook(FramePhase::Reset, [] {
        delete gWorld;
        gWorld = nullptr;
        Physics::ResetSettings();
    });
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._entry) return;
    Impl& w = *_impl;
    auto entry = std::make_unique<PhysicsColliderEntry>();
    PhysicsColliderEntry& e = *entry;
    e.collider = &c;
    e.transform = c.GetTransform();
    e.seq = w.nextSeq++;
    e.index = w.colliders.size();
    e.trigger = c.IsTrigger();
    c._entry = &e;
    w.bySeq[e.seq] = &e;
    w.colliders.push_back(std::move(entry));
    w.BuildShape(e);
    w.Place(e);
    w.changed = true;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool raiseExits) {
    PhysicsColliderEntry* e = c._entry;
    if (!e) return;
    Impl& w = *_impl;
    Impl::Side leaving = w.SideOf(*e);
    leaving.entry = nullptr;
    w.Unplace(*e);
    std::vector<ContactTracker::Change> owed = w.tracker.Remove(e->seq);
    w.bySeq.erase(e->seq);
    size_t i = e->index;
    c._entry = nullptr;
    w.colliders[i] = std::move(w.colliders.back());
    w.colliders[i]->index = i;
    w.colliders.pop_back();
    w.changed = true;
    if (raiseExits) w.RaiseExits(owed, leaving);
}

void PhysicsWorld::MarkShapeDirty(Collider& c) {
    if (!c._entry) return;
    c._entry->shapeDirty = true;
    _impl->changed = true;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    return c._entry && c._entry->body ? c._entry->body->body : nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._entry) return;
    Impl& w = *_impl;
    auto entry = std::make_unique<PhysicsBodyEntry>();
    PhysicsBodyEntry& b = *entry;
    b.body = &rb;
    b.transform = rb.GetTransform();
    b.index = w.bodies.size();
    b.compound = std::make_unique<btCompoundShape>(true);
    btRigidBody::btRigidBodyConstructionInfo info(rb.Mass(), nullptr, b.compound.get(), btVector3(0, 0, 0));
    info.m_friction = kFriction;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(kBodyObject);
    b.com = Impl::CentreOf(b);
    btTransform pose = Impl::BodyPose(b);
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    b.stamp = rb.GetTransform()->ChangeStamp();
    rb._entry = &b;
    w.bodies.push_back(std::move(entry));
    w.StructureChanged();
    w.ApplySettings(b);
    w.AddToWorld(b);
    if (!b.kinematic) {
        b.rb->setLinearVelocity(ToBt(rb._velocity));
        b.rb->setAngularVelocity(ToBt(rb._angularVelocity));
    }
    // Colliders already in the world that now move with this body.
    for (Collider* c : rb.GetGameObject()->GetComponentsInChildren<Collider>(false)) {
        if (c->_entry && Impl::FindBody(*c) == &b) {
            w.Unplace(*c->_entry);
            w.Place(*c->_entry);
        }
    }
    w.jointsPending = true;
    w.changed = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool keepColliders) {
    PhysicsBodyEntry* b = rb._entry;
    if (!b) return;
    Impl& w = *_impl;
    w.DisconnectJointsOf(*b);
    w.StructureChanged();
    if (!b->kinematic) {
        rb._velocity = ToGlm(b->rb->getLinearVelocity());
        rb._angularVelocity = ToGlm(b->rb->getAngularVelocity());
    }
    w.WakeAround(b->rb.get());
    std::vector<PhysicsColliderEntry*> members = b->parts;
    members.insert(members.end(), b->riders.begin(), b->riders.end());
    for (PhysicsColliderEntry* p : b->parts) {
        p->inCompound = false;
        p->body = nullptr;
    }
    for (PhysicsColliderEntry* r : b->riders) {
        w.world.removeCollisionObject(r->object.get());
        r->object.reset();
        r->body = nullptr;
    }
    // Colliders whose shape could not be built still point here.
    for (auto& c : w.colliders)
        if (c->body == b) c->body = nullptr;
    w.world.removeRigidBody(b->rb.get());
    rb._entry = nullptr;
    size_t i = b->index;
    w.bodies[i] = std::move(w.bodies.back());
    w.bodies[i]->index = i;
    w.bodies.pop_back();
    w.changed = true;
    if (keepColliders)
        for (PhysicsColliderEntry* p : members)
            w.Place(*p);
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
    PhysicsBodyEntry* b = rb._entry;
    if (!b) return;
    Impl& w = *_impl;
    bool kindChanged = b->kinematic != rb.IsKinematic();
    btVector3 com = Impl::CentreOf(*b);
    bool comChanged = (com - b->com).length2() > 1e-12f;
    // Joints hold the body by frames from its centre; they rejoin at the next sync.
    if (kindChanged || comChanged) w.DisconnectJointsOf(*b);
    if (comChanged) {
        b->com = com;
        btTransform pose = Impl::BodyPose(*b);
        b->rb->setWorldTransform(pose);
        b->rb->setInterpolationWorldTransform(pose);
        b->stamp = rb.GetTransform()->ChangeStamp();
        for (size_t i = 0; i < b->parts.size(); ++i) {
            PhysicsColliderEntry* p = b->parts[i];
            p->local = w.PartLocal(*b, *p);
            b->compound->updateChildTransform(static_cast<int>(i), p->local, false);
        }
        w.PartsChanged(*b);
    }
    // The broadphase sorts pairs by kind when they are made, so a body that changes kind
    // re-enters it.
    if (kindChanged) w.world.removeRigidBody(b->rb.get());
    w.ApplySettings(*b);
    if (kindChanged) {
        if (!b->kinematic) {
            // It starts from rest where its transform was last put.
            b->rb->setLinearVelocity(btVector3(0, 0, 0));
            b->rb->setAngularVelocity(btVector3(0, 0, 0));
            btTransform pose = Impl::BodyPose(*b);
            b->rb->setWorldTransform(pose);
            b->rb->setInterpolationWorldTransform(pose);
            b->stamp = rb.GetTransform()->ChangeStamp();
        }
        w.AddToWorld(*b);
    }
    w.changed = true;
}

void PhysicsWorld::AddJoint(ConeTwistJoint& joint) {
    if (joint._entry) return;
    Impl& w = *_impl;
    auto entry = std::make_unique<PhysicsJointEntry>();
    entry->joint = &joint;
    entry->index = w.joints.size();
    joint._entry = entry.get();
    w.joints.push_back(std::move(entry));
    w.jointsPending = true;
    w.changed = true;
}

void PhysicsWorld::RemoveJoint(ConeTwistJoint& joint) {
    PhysicsJointEntry* j = joint._entry;
    if (!j) return;
    Impl& w = *_impl;
    w.Disconnect(*j);
    joint._entry = nullptr;
    size_t i = j->index;
    w.joints[i] = std::move(w.joints.back());
    w.joints[i]->index = i;
    w.joints.pop_back();
}

void PhysicsWorld::MarkJointDirty(ConeTwistJoint& joint) {
    if (!joint._entry) return;
    joint._entry->dirty = true;
    _impl->jointsPending = true;
    _impl->changed = true;
}

bool PhysicsWorld::IsJointConnected(const ConeTwistJoint& joint) const {
    return joint._entry && joint._entry->constraint;
}

glm::vec3 PhysicsWorld::GetVelocity(const Rigidbody& rb, bool angular) const {
    const btRigidBody& body = *rb._entry->rb;
    return ToGlm(angular ? body.getAngularVelocity() : body.getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const glm::vec3& v, bool angular) {
    PhysicsBodyEntry& b = *rb._entry;
    if (b.kinematic) return;
    if (angular)
        b.rb->setAngularVelocity(ToBt(v) * b.rb->getAngularFactor());
    else
        b.rb->setLinearVelocity(ToBt(v) * b.rb->getLinearFactor());
    b.rb->activate(true);
}

void PhysicsWorld::AddForce(Rigidbody& rb, const glm::vec3& amount, ForceMode mode, bool torque) {
    PhysicsBodyEntry& b = *rb._entry;
    if (b.kinematic) return;
    btRigidBody& body = *b.rb;
    btVector3 a = ToBt(amount);
    if (!torque) {
        switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(a);
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(a * rb.Mass());
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(a);
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(a * rb.Mass());
            break;
        }
    } else {
        btMatrix3x3 inertia = body.getInvInertiaTensorWorld();
        bool solid = inertia.determinant() != 0.0f;
        switch (mode) {
        case ForceMode::Force:
            body.applyTorque(a);
            break;
        case ForceMode::Acceleration:
            if (solid) body.applyTorque(inertia.inverse() * a);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(a);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + a * body.getAngularFactor());
            break;
        }
    }
    body.activate(true);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& rb) const {
    return rb._entry->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetSleeping(Rigidbody& rb, bool sleeping) {
    PhysicsBodyEntry& b = *rb._entry;
    if (b.kinematic) return;
    if (sleeping) {
        // A sleeping body's bounds are not taken again until it wakes.
        _impl->RefreshAabbs();
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
        b.rb->setActivationState(ISLAND_SLEEPING);
    } else {
        b.rb->activate(true);
    }
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *_impl;
    w.SyncAll(true);
    w.changed = false;
    w.aabbsStale = false; // the step takes them anew
    w.world.stepSimulation(dt, 0, dt);
    w.WriteBack();
    w.RefreshWatched();
    w.CollectPairs();
    w.Deliver(w.tracker.End());
}

void PhysicsWorld::SyncTransforms() {
    _impl->SyncAll();
    _impl->changed = false;
    _impl->syncedFrame = Time::FrameCount();
}

void PhysicsWorld::SyncForQuery() {
    if (_impl->changed || _impl->syncedFrame != Time::FrameCount()) SyncTransforms();
    _impl->RefreshAabbs();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, bool hitTriggers, RaycastHit* hit) {
    float len = glm::length(direction);
    if (!(len >= Physics::MinDirection) || !(maxDistance > 0.0f)) return false;
    SyncForQuery();
    float reach = std::min(maxDistance, Physics::MaxRayDistance);
    glm::vec3 to = origin + direction / len * reach;
    RayCallback cb;
    cb.filter = {layerMask, hitTriggers};
    _impl->RayTest(ToBt(origin), ToBt(to), cb);
    if (!cb.nearest.entry) return false;
    if (hit) {
        const RayCallback::Hit& h = cb.nearest;
        hit->collider = h.entry->collider;
        hit->distance = h.fraction * reach;
        hit->point = origin + (to - origin) * h.fraction;
        hit->normal = glm::normalize(ToGlm(h.normal));
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> out;
    float len = glm::length(direction);
    if (!(len >= Physics::MinDirection) || !(maxDistance > 0.0f)) return out;
    SyncForQuery();
    float reach = std::min(maxDistance, Physics::MaxRayDistance);
    glm::vec3 to = origin + direction / len * reach;
    RayCallback cb;
    cb.filter = {layerMask, hitTriggers};
    cb.all = true;
    _impl->RayTest(ToBt(origin), ToBt(to), cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](auto& l, auto& r) { return l.fraction < r.fraction; });
    for (const RayCallback::Hit& h : cb.hits)
        out.push_back({h.entry->collider, origin + (to - origin) * h.fraction,
                       glm::normalize(ToGlm(h.normal)), h.fraction * reach});
    return out;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
    if (!(radius > 0.0f)) return;
    SyncForQuery();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb;
    cb.filter = {layerMask, hitTriggers};
    cb.probe = &probe;
    _impl->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](auto* l, auto* r) { return l->seq < r->seq; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (PhysicsColliderEntry* e : cb.found)
        out.push_back(e->collider);
}

size_t PhysicsWorld::ColliderCount() const { return _impl->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return _impl->bodies.size(); }

} // namespace engine
