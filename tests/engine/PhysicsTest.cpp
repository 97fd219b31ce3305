/*
 * Builds small scenes of boxes, spheres, capsules and one mesh, and checks what the physics world
 * then says about them through queries, contact callbacks, positions and velocities. Scenes made
 * of boxes come from one helper that also puts a recording component on each box, so a test can
 * step some frames and compare the recorded strings with an expected list. Many tests are tables:
 * rows that only query share one scene, while rows that build their own objects open a harness per
 * row. Expected numbers follow from the geometry, mostly unit boxes whose faces lie 0.5 from their
 * centres, and from a step of 0.02 seconds.
 */
#include "engine/physics/Physics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/IContactHandler.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes every contact callback it receives as "<Event>:<other object>".
class ContactLog : public Behaviour, public IContactHandler {
public:
    // Holds collision and trigger events together in the order they arrive, stays included, so a
    // long contact adds one entry per reported stay.
    std::vector<std::string> events;
    // Filled by the collision callbacks alone. An index here matches the same index in events only
    // as long as no trigger event has been logged.
    std::vector<Collision> collisions;

    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(Collider* other) override { events.push_back("TriggerEnter:" + other->Name()); }
    void OnTriggerStay(Collider* other) override { events.push_back("TriggerStay:" + other->Name()); }
    void OnTriggerExit(Collider* other) override { events.push_back("TriggerExit:" + other->Name()); }

    // The events with repeated stays folded into one.
    std::vector<std::string> Folded() const {
        // Drops an entry only when it equals the one just before it: Enter, Stay, Stay, Exit
        // becomes Enter, Stay, Exit. Stays from two objects that alternate would not fold, and
        // neither would a second Enter after an Exit, so a flickering contact still shows up in
        // the result.
        std::vector<std::string> out;
        for (auto& e : events)
            if (out.empty() || out.back() != e) out.push_back(e);
        return out;
    }

private:
    // Appends to both lists together. The name comes from the collider on the other side of the
    // contact, so a block landing on a floor logs the floor. The whole collision is kept as well,
    // for tests that look at velocities, normals and contact points.
    void Add(const std::string& what, const Collision& c) {
        events.push_back(what + ":" + c.collider->Name());
        collisions.push_back(c);
    }
};
// Being a namespace-scope constant, this registers the component type and its base during static
// initialisation, ahead of the tests that add it to objects.
const auto regLog = Reflect<ContactLog>("ContactLog").Base<Behaviour>();

// Describes a box by its differences from a bodiless solid unit cube at the origin on layer 0. The
// tests fill it with designated initialisers, which must follow the declaration order, so moving a
// field breaks those that name it together with others. The kinematic and gravity flags have no
// effect unless body is true.
struct Spec {
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    bool body = false;
    bool kinematic = false;
    bool trigger = false;
    bool gravity = true;
    int layer = 0;
};

// Creates the object with its collider, an optional body and a contact log on the same object,
// which is what lets LogOf find the log from the returned pointer. Without a body the box is a
// static collider.
GameObject* MakeBox(const std::string& name, const Spec& s) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(s.layer);
    go->GetTransform()->SetPosition(s.position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(s.size);
    box->SetTrigger(s.trigger);
    if (s.body) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetKinematic(s.kinematic);
        rb->SetUseGravity(s.gravity);
    }
    go->AddComponent<ContactLog>();
    return go;
}

ContactLog* LogOf(GameObject* go) { return go->GetComponent<ContactLog>(); }
using Events = std::vector<std::string>;

class PhysicsTest : public ::testing::Test {
protected:
    // With 0.02 seconds per step, an acceleration of 10 adds 0.2 to a speed in one step, which is
    // the scale the force checks rely on.
    test::Harness h{0.02}; // one physics step per frame
};

// --- queries ---------------------------------------------------------------------------

struct RayCase {
    const char* name;
    uint32_t mask;
    // UseGlobal defers to the world setting in the next field, while Ignore and Collide decide for
    // this one query whatever that setting says.
    QueryTriggers triggers;
    bool worldSeesTriggers;
    float maxDistance;
    glm::vec3 origin;
    glm::vec3 direction;
    const char* expected; // "" for no hit
    // Measured from the ray origin to the face it enters, not to the centre of the box.
    float distance;
};

// Four unit boxes stand along +z, so from the origin their near faces lie at 2.5, 4.5, 9.5 and
// 14.5. No frame is stepped before the casts: new colliders must be visible to queries at once.
TEST_F(PhysicsTest, RaycastFindsTheNearestHitThroughMaskAndTriggerRules) {
    MakeBox("trigger", {.position = {0, 0, 3}, .trigger = true});
    MakeBox("wall0", {.position = {0, 0, 5}});
    MakeBox("wall8", {.position = {0, 0, 10}, .layer = 8});
    MakeBox("wall9", {.position = {0, 0, 15}, .layer = 9});
    const glm::vec3 o(0.0f), fwd(0, 0, 1);
    const float inf = Physics::Infinity;
    // The mask of layers 8 and 9 lacks bit 0, so both the trigger and wall0 are passed over. A
    // limit of 10 stops short of wall9 at 14.5. A direction of length 7 must still give 4.5, as
    // distance is in world units and not in multiples of the direction. From z = 5 the ray starts
    // inside wall0, which is not reported, and meets wall8 after 9.5 - 5 = 4.5.
    const RayCase cases[] = {
        {"world default sees triggers", Physics::AllLayers, QueryTriggers::UseGlobal, true, inf, o, fwd,
         "trigger", 2.5f},
        {"query ignores triggers", Physics::AllLayers, QueryTriggers::Ignore, true, inf, o, fwd, "wall0",
         4.5f},
        {"world default ignores triggers", Physics::AllLayers, QueryTriggers::UseGlobal, false, inf, o, fwd,
         "wall0", 4.5f},
        {"query overrides the world default", Physics::AllLayers, QueryTriggers::Collide, false, inf, o, fwd,
         "trigger", 2.5f},
        {"mask skips layer 0", (1u << 8) | (1u << 9), QueryTriggers::UseGlobal, true, inf, o, fwd, "wall8",
         9.5f},
        {"mask of one layer", 1u << 9, QueryTriggers::UseGlobal, true, inf, o, fwd, "wall9", 14.5f},
        {"max distance falls short", 1u << 9, QueryTriggers::UseGlobal, true, 10.0f, o, fwd, "", 0.0f},
        {"unnormalised direction",
         Physics::AllLayers,
         QueryTriggers::Ignore,
         true,
         inf,
         o,
         {0, 0, 7},
         "wall0",
         4.5f},
        {"direction below 1e-5",
         Physics::AllLayers,
         QueryTriggers::UseGlobal,
         true,
         inf,
         o,
         {0, 0, 9e-6f},
         "",
         0.0f},
        {"origin inside a collider",
         Physics::AllLayers,
         QueryTriggers::Ignore,
         true,
         inf,
         {0, 0, 5},
         fwd,
         "wall8",
         4.5f},
        {"pointing away", Physics::AllLayers, QueryTriggers::UseGlobal, true, inf, o, {0, 0, -1}, "", 0.0f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for every row, since the setting outlives a query and a row that turned it off
        // would otherwise change the rows after it.
        Physics::SetQueriesHitTriggers(c.worldSeesTriggers);
        RaycastHit hit;
        bool any = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // An empty expected name starts with the terminator and stands for a miss. This has to be
        // an assert, because the lines below read hit.collider, which means something only after a
        // hit.
        ASSERT_EQ(any, *c.expected != '\0');
        if (!any) continue;
        EXPECT_EQ(hit.collider->Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // Holds because the rows that hit all cast along +z, so the travelled distance adds
        // straight onto the origin's z. For the same reason the entered face must point back along
        // -z.
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
}

// The boxes are created far, near, trigger, so neither creation order nor its reverse gives the
// expected list; only sorting by distance (4.5, 9.5, 14.5) does.
TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirst) {
    MakeBox("far", {.position = {0, 0, 15}});
    MakeBox("near", {.position = {0, 0, 5}});
    MakeBox("trigger", {.position = {0, 0, 10}, .trigger = true});
    std::vector<std::string> names;
    for (const RaycastHit& hit : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}))
        names.push_back(hit.collider->Name());
    EXPECT_EQ(names, (Events{"near", "trigger", "far"}));
    // Ignoring triggers removes the one at 9.5 and the limit of 12 removes the box at 14.5, which
    // leaves the near box alone.
    EXPECT_EQ(
        Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 12.0f, Physics::AllLayers, QueryTriggers::Ignore).size(),
        1u);
}

// Overlap results are not sorted by distance. They follow the order in which colliders entered the
// world, so callers get a repeatable list and a capped query keeps the earliest entries.
TEST_F(PhysicsTest, OverlapSphereListsCollidersInWorldEntryOrderAndHonoursTheCap) {
    GameObject* a = MakeBox("a", {.position = {0, 0, 0}});
    MakeBox("b", {.position = {1.5f, 0, 0}});
    MakeBox("c", {.position = {3, 0, 0}, .layer = 5});
    MakeBox("d", {.position = {4.5f, 0, 0}, .trigger = true});
    MakeBox("far", {.position = {40, 0, 0}});
    // Leaving and re-entering the world moves a collider to the back of the order.
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    a->GetComponent<BoxCollider>()->SetEnabled(true);

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->Name());
        return out;
    };
    // A radius of 3 around x = 2.25 covers -0.75 to 5.25 and touches a, b, c and d but not the box
    // at 40. A radius of 0.5 covers 1.75 to 2.75, which reaches only b (1 to 2) and c (2.5 to
    // 3.5).
    const glm::vec3 centre(2.25f, 0, 0);
    EXPECT_EQ(names(Physics::OverlapSphere(centre, 3.0f)), (Events{"b", "c", "d", "a"}));
    // The inverted mask drops c on layer 5 and the trigger rule drops d, while the order of the
    // remaining two is unchanged.
    EXPECT_EQ(names(Physics::OverlapSphere(centre, 3.0f, ~(1u << 5), QueryTriggers::Ignore)),
              (Events{"b", "a"}));
    EXPECT_EQ(names(Physics::OverlapSphere(centre, 0.5f)), (Events{"b", "c"}));

    std::array<Ref<Collider>, 2> small;
    // With room for two, the result is the number written and not the four that overlap. The kept
    // ones are the first two in world order. The assert guards the element reads that follow.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(centre, 3.0f, small), 2);
    EXPECT_EQ(small[0]->Name(), "b");
    EXPECT_EQ(small[1]->Name(), "c");
    std::array<Ref<Collider>, 10> large;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(centre, 3.0f, large), 4);
    EXPECT_EQ(large[3]->Name(), "a");
}

// A body's parts sit on their own layers, one of them a trigger and one turned, and a plain
// body stands behind: each query must still reach the one part its mask names, past the
// others, and find nothing when no part matches.
struct PartCase {
    const char* name;
    uint32_t mask;
    QueryTriggers triggers;
    glm::vec3 origin;
    const char* expected; // "" for no hit
    float distance;
};

// The body sits at z = 10 and its parts at local offsets, which puts their centres at 8, 10, 12
// and 14, with the separate ball at 20. Upright boxes, the capsule and the ball are met 0.5 before
// their centres, giving 7.5, 9.5, 11.5 and 19.5.
TEST_F(PhysicsTest, QueriesReachTheOnePartOfABodyTheirMaskNames) {
    GameObject* body = GameObject::Create("body");
    body->GetTransform()->SetPosition({0, 0, 10});
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    auto part = [&](const char* name, int layer, float z) {
        GameObject* go = GameObject::Create(name, body);
        go->SetLayer(layer);
        go->GetTransform()->SetLocalPosition({0, 0, z});
        return go;
    };
    part("box", 3, -2)->AddComponent<BoxCollider>();
    part("capsule", 4, 0)->AddComponent<CapsuleCollider>()->SetHeight(2.0f);
    part("sensor", 6, 2)->AddComponent<BoxCollider>()->SetTrigger(true);
    GameObject* tilted = part("tilted", 7, 4);
    // Turning the cube by 30 degrees about x slants its front face, so a ray through the centre
    // meets it 0.5 / cos(30) = 0.577 before the centre, at about 13.42 instead of 13.5.
    tilted->GetTransform()->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    tilted->AddComponent<BoxCollider>();
    GameObject* ball = GameObject::Create("ball");
    ball->SetLayer(5);
    ball->GetTransform()->SetPosition({0, 0, 20});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->SetKinematic(true);
    h.Step();

    const glm::vec3 o(0.0f), inCapsule(0, 0, 10);
    const auto hit = QueryTriggers::Collide;
    // The last row starts at the capsule's centre with both the capsule and the ball in its mask.
    // The capsule around the origin is not reported, so the answer is the ball at 19.5 - 10 = 9.5.
    const PartCase rays[] = {
        {"every layer meets the first part", Physics::AllLayers, hit, o, "box", 7.5f},
        {"past one part to the next", 1u << 4, hit, o, "capsule", 9.5f},
        {"the trigger part", 1u << 6, hit, o, "sensor", 11.5f},
        {"the trigger part left out", 1u << 6, QueryTriggers::Ignore, o, "", 0.0f},
        {"a turned part", 1u << 7, hit, o, "tilted", 14.0f - 0.5f / std::cos(glm::radians(30.0f))},
        {"a body of one collider", 1u << 5, hit, o, "ball", 19.5f},
        {"no part on the layer", 1u << 9, hit, o, "", 0.0f},
        {"from inside a part", (1u << 4) | (1u << 5), hit, inCapsule, "ball", 9.5f},
    };
    for (const PartCase& c : rays) {
        SCOPED_TRACE(c.name);
        RaycastHit found;
        const bool any = Physics::Raycast(c.origin, {0, 0, 1}, found, Physics::Infinity, c.mask, c.triggers);
        ASSERT_EQ(any, *c.expected != '\0');
        if (!any) continue;
        EXPECT_EQ(found.collider->Name(), c.expected);
        EXPECT_NEAR(found.distance, c.distance, 1e-3f);
        // The front face normal turned with the part: (0, 0, -1) for an upright box and (0, 0.5,
        // -0.866) for the tilted one. This catches a normal left in the part's local space or
        // taken from a sibling. The round shapes have no flat front face and are left out.
        const glm::vec3 facing = found.collider->GetTransform()->Rotation() * glm::vec3(0, 0, -1);
        if (std::string(c.expected) != "capsule" && std::string(c.expected) != "ball") {
            EXPECT_NEAR(found.normal.y, facing.y, 1e-4f);
            EXPECT_NEAR(found.normal.z, facing.z, 1e-4f);
        }
    }

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->Name());
        return out;
    };
    // The sphere around z = 10 with radius 2.6 reaches from 7.4 to 12.6. That takes in the box,
    // the capsule and the sensor, while the tilted part begins beyond 13.3 and the ball at 19.5.
    struct OverlapCase {
        const char* name;
        uint32_t mask;
        QueryTriggers triggers;
        Events expected;
    } overlaps[] = {
        {"every layer", Physics::AllLayers, hit, {"box", "capsule", "sensor"}},
        {"one solid part", 1u << 3, hit, {"box"}},
        {"the trigger part", 1u << 6, hit, {"sensor"}},
        {"the trigger part left out", 1u << 6, QueryTriggers::Ignore, {}},
        {"no part on the layer", 1u << 9, hit, {}},
    };
    for (const OverlapCase& c : overlaps) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(Physics::OverlapSphere(inCapsule, 2.6f, c.mask, c.triggers)), c.expected);
    }
}

// Rays at a box meet its faces where they are, not a little short of them, and miss it when
// they pass clear of an edge, even at a slant.
TEST_F(PhysicsTest, RaysMeetABoxAtItsFacesAndMissItPastItsEdges) {
    // The slab spans 3.5 either way in x, 0.175 in y and 6 in z. The slanted miss is still at y =
    // 0.27 when it crosses x = 3.5, about 0.1 above the top, and the vertical one clears the side
    // by 0.01, so even a slightly enlarged box would turn them into hits.
    MakeBox("slab", {.size = {7.0f, 0.35f, 12.0f}});
    h.Step();
    // The top hit drops from y = 1.175 to 0.175, a quarter of its 4 units of fall, and the whole
    // segment is 5 long, hence 1.25. The side hit travels from x = 6 to 3.5, hence 2.5.
    struct Case {
        const char* name;
        glm::vec3 from, to;
        bool hits;
        float distance;
    } cases[] = {
        {"past an edge at a slant", {0.31f, 1.55f, -3.7f}, {24.41f, -8.12f, 19.77f}, false, 0.0f},
        {"down past an edge", {3.51f, 0.67f, 2.0f}, {3.51f, -4.33f, 2.0f}, false, 0.0f},
        {"onto the top at a slant", {0.0f, 1.175f, 0.0f}, {3.0f, -2.825f, 0.0f}, true, 1.25f},
        {"onto a side", {6.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, true, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The difference goes in unnormalised and its length becomes the limit, so the ray covers
        // exactly the segment between the two points.
        const bool any = Physics::Raycast(c.from, c.to - c.from, hit, glm::length(c.to - c.from));
        ASSERT_EQ(any, c.hits);
        if (any) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
    }
}

// The object's scale of 2 applies to sizes and to collider centres alike. The box spans 9 to 11 in
// x, and the sphere's local centre (0, 2, 0) lands at (10, 4, 0) with radius 1, so its top is at y
// = 5. The capsule lies along x with its tips at 8 and 12. A point already inside comes back
// unchanged.
TEST_F(PhysicsTest, ClosestPointLiesOnTheSurfaceOrIsThePointInside) {
    GameObject* go = GameObject::Create("shapes");
    go->GetTransform()->SetPosition({10, 0, 0});
    go->GetTransform()->SetLocalScale({2, 2, 2});
    auto* box = go->AddComponent<BoxCollider>();
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetCenter({0, 2, 0});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    struct Case {
        const char* name;
        Collider* collider;
        glm::vec3 point, expected;
    } cases[] = {
        {"box, outside a face", box, {10, 0, 5}, {10, 0, 1}},
        {"box, outside a corner", box, {15, 5, 5}, {11, 1, 1}},
        {"box, inside", box, {10.5f, 0.2f, 0}, {10.5f, 0.2f, 0}},
        {"sphere, scaled centre", sphere, {10, 10, 0}, {10, 5, 0}},
        {"capsule, along its axis", capsule, {20, 0, 0}, {12, 0, 0}},
        {"capsule, beside its segment", capsule, {10.5f, 5, 0}, {10.5f, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 p = Physics::ClosestPoint(c.point, *c.collider);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

TEST_F(PhysicsTest, ShapeChangesReachTheWorld) {
    GameObject* go = GameObject::Create("shape");
    auto* capsule = go->AddComponent<CapsuleCollider>();
    // Casts from x = 5 towards -x and returns -1 for a miss, so a collider that has vanished fails
    // the distance checks and passes only the final test for a negative value.
    auto distance = [] {
        RaycastHit hit;
        return Physics::Raycast({5, 0, 0}, {-1, 0, 0}, hit) ? hit.distance : -1.0f;
    };
    // Ray casts against round shapes are exact to a few millimetres.
    EXPECT_NEAR(distance(), 4.5f, 5e-3f);
    // Collider settings must show in the very next ray, with no frame between. The transform
    // changes further down are each given a frame first.
    capsule->SetRadius(1.0f);
    EXPECT_NEAR(distance(), 4.0f, 5e-3f);
    // The capsule stands upright, so the x scale widens its radius from 1 to 2 and the ray meets
    // it after 5 - 2 = 3. Moving it to x = -1 afterwards adds one unit.
    go->GetTransform()->SetLocalScale({2, 1, 1});
    h.Step();
    EXPECT_NEAR(distance(), 3.0f, 5e-3f);
    go->GetTransform()->SetPosition({-1, 0, 0});
    h.Step();
    EXPECT_NEAR(distance(), 4.0f, 5e-3f);
    capsule->SetEnabled(false);
    EXPECT_LT(distance(), 0.0f);
}

// --- triggers -------------------------------------------------------------------------------

struct PairCase {
    const char* name;
    Spec trigger;
    Spec other;
    // Tells whether both sides should hear enter, stay and exit. That takes a trigger on at least
    // one side, a body on at least one side, and layers that do not ignore each other.
    bool reports;
};

// The first box stays at the origin while the second goes from x = 5 to 0.5 and back. In the
// fourth row the first box is the solid one and the moving box carries the trigger, so the trigger
// role is not tied to the field of that name.
TEST_F(PhysicsTest, TriggerPairsReportWhenOneSideHasABody) {
    const Spec staticTrigger{.size = {2, 2, 2}, .trigger = true};
    const Spec movingTrigger{.body = true, .kinematic = true, .trigger = true};
    const PairCase cases[] = {
        {"static trigger, kinematic body", staticTrigger, {.body = true, .kinematic = true}, true},
        {"static trigger, dynamic body", staticTrigger, {.body = true, .gravity = false}, true},
        {"trigger on a kinematic body, static trigger", staticTrigger, movingTrigger, true},
        {"trigger on a kinematic body, static solid", {.size = {2, 2, 2}}, movingTrigger, true},
        {"static trigger, static trigger", staticTrigger, {.trigger = true}, false},
        {"static trigger, static solid", staticTrigger, {}, false},
        {"layers told to ignore each other",
         {.size = {2, 2, 2}, .trigger = true, .layer = 3},
         {.body = true, .kinematic = true, .layer = 4},
         false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness run{0.02};
        // Applied in every row but felt only in the last, the one row that uses layers 3 and 4.
        Physics::IgnoreLayerCollision(3, 4);
        GameObject* t = MakeBox("t", c.trigger);
        Spec other = c.other;
        other.position = {5, 0, 0};
        GameObject* o = MakeBox("o", other);
        // Steps once while the boxes are apart, so that the move which follows is a real arrival
        // and not an overlap present from the start.
        run.Step();
        o->GetTransform()->SetPosition({0.5f, 0, 0}); // a transform write moves the collider in
        run.Step(3);
        o->GetTransform()->SetPosition({5, 0, 0});
        run.Step();
        Events expected = c.reports ? Events{"TriggerEnter:o", "TriggerStay:o", "TriggerExit:o"} : Events{};
        EXPECT_EQ(LogOf(t)->Folded(), expected);
        // The other side must log the same events with the names swapped. Replacing the last
        // character is enough because both objects have one-letter names.
        for (auto& e : expected)
            e.back() = 't';
        EXPECT_EQ(LogOf(o)->Folded(), expected);
    }
}

struct LeaveCase {
    const char* name;
    std::function<void(GameObject*)> act;
    Events atOnce;    // on the trigger, right after the act
    // Cumulative: the log is not cleared between the two checks, so events already listed in
    // atOnce appear here again.
    Events nextFrame; // and after the following frame
};

TEST_F(PhysicsTest, ArrivingAndLeavingInsideATriggerRaisesEnterAndExit) {
    const LeaveCase cases[] = {
        {"collider enabled while it overlaps",
         [](GameObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(true); },
         {},
         {"TriggerEnter:o"}},
        // Leaving the world raises the exit at once, while the leaver still exists.
        {"collider disabled",
         [](GameObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(false); },
         {"TriggerExit:o"},
         {"TriggerExit:o"}},
        {"object deactivated",
         [](GameObject* o) { o->SetActive(false); },
         {"TriggerExit:o"},
         {"TriggerExit:o"}},
        // Destruction waits for the end of the frame, after that frame's step.
        {"object destroyed",
         [](GameObject* o) { Object::Destroy(o); },
         {},
         {"TriggerStay:o", "TriggerExit:o"}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness run{0.02};
        GameObject* t = MakeBox("t", {.size = {2, 2, 2}, .trigger = true});
        GameObject* o = MakeBox("o", {.body = true, .kinematic = true});
        // The direction of a row is read from its first expected event, so every row needs a
        // nextFrame that is not empty. Arriving rows start with the collider disabled.
        bool arriving = c.nextFrame[0] == "TriggerEnter:o";
        if (arriving) o->GetComponent<BoxCollider>()->SetEnabled(false);
        run.Step(2);
        // Two steps of overlap give one enter and one stay, while a disabled collider gives
        // nothing. Both logs are then cleared so that only the effect of the act is compared.
        ASSERT_EQ(LogOf(t)->events.size(), arriving ? 0u : 2u);
        LogOf(t)->events.clear();
        LogOf(o)->events.clear();
        c.act(o);
        EXPECT_EQ(LogOf(t)->events, c.atOnce);
        // In the destroy row the object is gone once this frame ends, so its log may be read
        // afterwards only where the exit was raised at once.
        run.Step();
        EXPECT_EQ(LogOf(t)->events, c.nextFrame);
        // The collider that left hears nothing more of the trigger.
        if (!arriving && c.atOnce.size()) {
            EXPECT_TRUE(LogOf(o)->events.empty());
        }
    }
}

// The trigger reaches x = 0.5 and the other box begins at 1.5. Scaling by 4 moves the trigger's
// face to 2, which overlaps although neither object has changed position, so a scale change alone
// must lead to a new overlap check.
TEST_F(PhysicsTest, AGrownTriggerCatchesABodyItDidNotTouch) {
    GameObject* t = MakeBox("t", {.trigger = true});
    MakeBox("o", {.position = {2, 0, 0}, .body = true, .kinematic = true});
    h.Step(2);
    EXPECT_TRUE(LogOf(t)->events.empty());
    t->GetTransform()->SetLocalScale({4, 4, 4});
    h.Step();
    EXPECT_EQ(LogOf(t)->events, (Events{"TriggerEnter:o"}));
}

// --- collisions -------------------------------------------------------------------------------

TEST_F(PhysicsTest, ADroppedBlockReportsItsDownwardSpeedToEveryHandlerOnItsObject) {
    // The floor's top lies at y = 0 and the block's underside starts at 2.5. Without losses it
    // lands at about 7 units per second, and the limit of 6 leaves room for stepping.
    GameObject* floor = MakeBox("floor", {.position = {0, -0.5f, 0}, .size = {20, 1, 20}});
    GameObject* block = MakeBox("block", {.position = {0, 3, 0}, .body = true});
    auto* second = block->AddComponent<ContactLog>();
    second->SetEnabled(false); // contact callbacks are not frame calls
    h.StepSeconds(1.5);

    // This refers into a vector that grows with later collision callbacks, including the exit
    // raised at the end, so it has to be read before more events arrive. Using at() makes a
    // missing contact throw.
    const Collision& hit = LogOf(block)->collisions.at(0);
    EXPECT_EQ(LogOf(block)->events[0], "CollisionEnter:floor");
    EXPECT_LT(hit.relativeVelocity.y, -6.0f); // about sqrt(2 g 2.5)
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts[0].normal.y, 0.99f);
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.1f);
    EXPECT_EQ(second->events[0], "CollisionEnter:floor");

    // The same contact seen from the floor: relative velocity and normal change sign, the normal
    // pointing towards the object that receives the callback. The body field names the other
    // side's body, which is null for the block because the floor has none.
    const Collision& felt = LogOf(floor)->collisions.at(0);
    EXPECT_GT(felt.relativeVelocity.y, 6.0f);
    EXPECT_EQ(felt.rigidbody, block->GetComponent<Rigidbody>());
    EXPECT_LT(felt.contacts[0].normal.y, -0.99f);
    EXPECT_EQ(LogOf(block)->Folded(), (Events{"CollisionEnter:floor", "CollisionStay:floor"}));
    EXPECT_NEAR(block->GetTransform()->Position().y, 0.5f, 0.03f);

    // The exit is expected without another step, as it is raised when the collider leaves the
    // world.
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(LogOf(block)->events.back(), "CollisionExit:floor");
}

TEST_F(PhysicsTest, AResolvedBodySleepsAndWakesWhenToldToMoveOrWhenItsSupportGoes) {
    GameObject* floor = MakeBox("floor", {.position = {0, -0.5f, 0}, .size = {20, 1, 20}});
    GameObject* block = MakeBox("block", {.position = {0, 0.5f, 0}, .body = true});
    auto* rb = block->GetComponent<Rigidbody>();
    h.StepSeconds(3.0);
    ASSERT_TRUE(rb->IsSleeping());
    rb->SetVelocity({2, 0, 0});
    EXPECT_FALSE(rb->IsSleeping());
    // Without friction the block would slide 0.2 in this time. Asking for 0.1 proves that it moved
    // while allowing for friction.
    h.StepSeconds(0.1);
    EXPECT_GT(block->GetTransform()->Position().x, 0.1f);

    h.StepSeconds(4.0);
    ASSERT_TRUE(rb->IsSleeping());
    // A sleeping body does not notice by itself that its support is gone, so removing the floor
    // has to wake it. Half a second of free fall is about 1.2 units, enough to bring it from 0.5
    // to below -0.5.
    floor->SetActive(false);
    h.StepSeconds(0.5);
    EXPECT_LT(block->GetTransform()->Position().y, -0.5f);
}

// The thin capsule lies along x, exactly its radius above the floor, and spins about its own axis
// at 5 radians per second. Contact must bring that spin below 1 within two seconds, and the height
// check shows that it neither sinks in nor is pushed off the surface.
TEST_F(PhysicsTest, ACapsuleRolledAlongABoxSlowsDownOnItsSurface) {
    MakeBox("floor", {.position = {0, -0.5f, 0}, .size = {20, 1, 20}});
    GameObject* log = GameObject::Create("log");
    log->GetTransform()->SetPosition({0, 0.05f, 0});
    auto* capsule = log->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetRadius(0.05f);
    capsule->SetHeight(1.0f);
    auto* rb = log->AddComponent<Rigidbody>();
    rb->SetAngularVelocity({5, 0, 0});
    h.StepSeconds(2.0);
    EXPECT_LT(glm::length(rb->AngularVelocity()), 1.0f);
    EXPECT_NEAR(log->GetTransform()->Position().y, 0.05f, 0.005f);
}

TEST_F(PhysicsTest, NoStepRunsWhileTheTimeScaleIsZero) {
    GameObject* block = MakeBox("block", {.position = {0, 3, 0}, .body = true});
    Time::SetTimeScale(0.0f);
    h.Step(10);
    // An exact comparison is right here, because with no step run nothing should have written to
    // the position.
    EXPECT_EQ(block->GetTransform()->Position().y, 3.0f);
    Time::SetTimeScale(1.0f);
    h.Step(10);
    EXPECT_LT(block->GetTransform()->Position().y, 3.0f);
}

TEST_F(PhysicsTest, LayerMatrixLetsIgnoredLayersPassThrough) {
    // Ignoring is symmetric: the pair is set as (2, 6) and read back as (6, 2).
    Physics::IgnoreLayerCollision(2, 6);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(6, 2));
    MakeBox("floor", {.position = {0, -0.5f, 0}, .size = {20, 1, 20}, .layer = 2});
    GameObject* ghost = MakeBox("ghost", {.position = {-2, 1, 0}, .body = true, .layer = 6});
    GameObject* solid = MakeBox("solid", {.position = {2, 1, 0}, .body = true, .layer = 7});
    // A body on a colliding layer whose only collider sits on an ignored one.
    GameObject* carrier = GameObject::Create("carrier");
    carrier->SetLayer(7);
    carrier->GetTransform()->SetPosition({6, 1, 0});
    auto* carried = carrier->AddComponent<Rigidbody>();
    GameObject* part = GameObject::Create("part", carrier);
    part->SetLayer(6);
    part->GetTransform()->SetLocalPosition({0, 0.5f, 0});
    // The part's collider belongs to the carrier's body although it lies on another layer. The
    // fall below shows that the collider's own layer 6 decides what it touches, not the body's
    // layer 7; otherwise the carrier would rest on the floor.
    ASSERT_EQ(part->AddComponent<BoxCollider>()->AttachedRigidbody(), carried);
    h.StepSeconds(1.0);
    EXPECT_LT(ghost->GetTransform()->Position().y, -1.0f);
    EXPECT_TRUE(LogOf(ghost)->events.empty());
    EXPECT_LT(carrier->GetTransform()->Position().y, -1.0f);
    EXPECT_NEAR(solid->GetTransform()->Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, SwitchingToKinematicMidFallHoldsTheBodyAndSwitchingBackDropsIt) {
    GameObject* block = MakeBox("block", {.position = {0, 10, 0}, .body = true});
    auto* rb = block->GetComponent<Rigidbody>();
    h.StepSeconds(0.3);
    ASSERT_LT(rb->Velocity().y, -2.0f);
    rb->SetKinematic(true);
    // Read after the switch, so the exact comparison below shows that half a second of steps does
    // not move the body at all.
    float held = block->GetTransform()->Position().y;
    h.StepSeconds(0.5);
    EXPECT_EQ(block->GetTransform()->Position().y, held);
    EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-4f);
    // While kinematic it follows its transform.
    block->GetTransform()->SetPosition({0, 8, 0});
    h.Step();
    // From rest, 0.3 seconds of fall covers about 0.44, inside the window of 0.3 to 0.6. Had the
    // body kept its earlier speed of nearly 3, it would have gone about 0.9 further and failed the
    // lower bound.
    rb->SetKinematic(false);
    h.StepSeconds(0.3);
    EXPECT_LT(block->GetTransform()->Position().y, 8.0f - 0.3f);
    EXPECT_GT(block->GetTransform()->Position().y, 8.0f - 0.6f); // it fell from rest
}

TEST_F(PhysicsTest, AColliderUnderABodyMovesWithItAndReportsOnItsOwnObject) {
    MakeBox("floor", {.position = {0, -0.5f, 0}, .size = {20, 1, 20}});
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({0, 3, 0});
    auto* rb = parent->AddComponent<Rigidbody>();
    // Keeps the foot straight below the parent, which the expected heights depend on.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject* foot = GameObject::Create("foot", parent);
    foot->GetTransform()->SetLocalPosition({0, -1, 0});
    auto* box = foot->AddComponent<BoxCollider>();
    foot->AddComponent<ContactLog>();
    h.StepSeconds(2.0);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_NEAR(parent->GetTransform()->Position().y, 1.5f, 0.03f);
    EXPECT_EQ(LogOf(foot)->events.at(0), "CollisionEnter:floor");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
}

// The owning body must follow the hierarchy each time it changes: none, then the falling box, then
// the hovering one, then none again.
TEST_F(PhysicsTest, AReparentedColliderMovesWithTheBodyItNowHangsUnder) {
    GameObject* faller = MakeBox("faller", {.position = {-3, 5, 0}, .body = true});
    GameObject* hover = MakeBox("hover", {.position = {3, 5, 0}, .body = true, .kinematic = true});
    GameObject* tag = GameObject::Create("tag");
    tag->GetTransform()->SetPosition({0, 5, 0});
    auto* ball = tag->AddComponent<SphereCollider>();
    h.Step();
    ASSERT_EQ(ball->AttachedRigidbody(), nullptr);

    tag->SetParent(faller);
    h.StepSeconds(0.5);
    EXPECT_EQ(ball->AttachedRigidbody(), faller->GetComponent<Rigidbody>());
    EXPECT_LT(tag->GetTransform()->Position().y, 4.0f); // carried down

    tag->SetParent(hover);
    // The falling parent has carried the ball down, so it is put back at y = 5 for the checks that
    // follow.
    tag->GetTransform()->SetPosition({0, 5, 0});
    h.Step();
    EXPECT_EQ(ball->AttachedRigidbody(), hover->GetComponent<Rigidbody>());
    tag->SetParent(nullptr);
    // Once detached, the ball has no body and must stay where it was through these steps, so the
    // ray from above meets its top at 5 + 0.5 = 5.5.
    h.StepSeconds(0.5);
    EXPECT_EQ(ball->AttachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 9, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, ball);
    EXPECT_NEAR(hit.point.y, 5.5f, 0.01f);
}

TEST_F(PhysicsTest, AMeshColliderCarriesABody) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Two triangles cover a 10 by 10 square at y = 0. Both are wound so that the cross product of
    // their edges, taken in index order, points up towards the falling block.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject* ground = GameObject::Create("ground");
    ground->AddComponent<MeshCollider>()->SetMesh(mesh);
    GameObject* block = MakeBox("block", {.position = {0, 2, 0}, .body = true});
    h.StepSeconds(1.5);
    EXPECT_NEAR(block->GetTransform()->Position().y, 0.5f, 0.05f);
    EXPECT_EQ(LogOf(block)->events.at(0), "CollisionEnter:ground");
}

// --- forces -----------------------------------------------------------------------------------

struct ForceCase {
    const char* name;
    ForceMode mode;
    int calls;
    float afterCall, afterStep; // speed along x, mass 2, amount 10 per call
};

// Two forces of 10 sum to 20, and with mass 2 over one step of 0.02 they give a speed of 0.2,
// visible only after the step. An acceleration of 10 gives the same 0.2 whatever the mass. An
// impulse of 10 gives 10 / 2 = 5 immediately and a velocity change gives 10.
TEST_F(PhysicsTest, ForceModesScaleByMassAndStepAsDocumented) {
    const ForceCase cases[] = {
        {"force, summed until the step", ForceMode::Force, 2, 0.0f, 20.0f / 2.0f * 0.02f},
        {"acceleration ignores the mass", ForceMode::Acceleration, 1, 0.0f, 10.0f * 0.02f},
        {"impulse acts at once", ForceMode::Impulse, 1, 5.0f, 5.0f},
        {"velocity change ignores the mass", ForceMode::VelocityChange, 1, 10.0f, 10.0f},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness run{0.02};
        GameObject* block = MakeBox("block", {.body = true, .gravity = false});
        auto* rb = block->GetComponent<Rigidbody>();
        rb->SetMass(2.0f);
        for (int i = 0; i < c.calls; ++i)
            rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb->Velocity().x, c.afterCall, 1e-4f);
        run.Step();
        EXPECT_NEAR(rb->Velocity().x, c.afterStep, 1e-4f);
        run.Step(); // forces do not carry over
        EXPECT_NEAR(rb->Velocity().x, c.afterStep, 1e-4f);
    }
}

TEST_F(PhysicsTest, ConstraintsFreezeWorldAxes) {
    GameObject* block = MakeBox("block", {.body = true, .gravity = false});
    auto* rb = block->GetComponent<Rigidbody>();
    // X is frozen, so its share of the requested velocity is dropped and the position stays
    // exactly 0, while z covers 3 * 0.5 = 1.5.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({3, 0, 3});
    rb->SetAngularVelocity({1, 1, 1});
    h.StepSeconds(0.5);
    glm::vec3 p = block->GetTransform()->Position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_NEAR(p.z, 1.5f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::eulerAngles(block->GetTransform()->Rotation())), 0.0f, 1e-4f);
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    rb->SetVelocity({3, 3, 3});
    // With every axis frozen, a new velocity reads back as zero straight away, without waiting for
    // a step.
    EXPECT_EQ(glm::length(rb->Velocity()), 0.0f);
}

struct ExplosionCase {
    const char* name;
    glm::vec3 position;
    float upwardsModifier;
    float speed;
    glm::vec3 direction;
};

TEST_F(PhysicsTest, ExplosionImpulseFallsOffLinearlyToZeroAtTheRadius) {
    const ExplosionCase cases[] = {
        {"at the centre", {0, 0, 0}, 0.0f, 1.0f, {0, 1, 0}},
        {"at half the radius", {5, 0, 0}, 0.0f, 0.5f, {1, 0, 0}},
        {"at the radius", {10, 0, 0}, 0.0f, 0.0f, {0, 0, 0}},
        {"beyond the radius", {0, 0, 12}, 0.0f, 0.0f, {0, 0, 0}},
        {"lowered centre lifts", {5, 0, 0}, 5.0f, 0.5f, glm::normalize(glm::vec3(1, 1, 0))},
    };
    for (const ExplosionCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness run{0.02};
        GameObject* block = MakeBox("block", {.position = c.position, .body = true, .gravity = false});
        auto* rb = block->GetComponent<Rigidbody>();
        rb->AddExplosionForce(1.0f, {0, 0, 0}, 10.0f, c.upwardsModifier, ForceMode::Impulse);
        glm::vec3 v = rb->Velocity();
        EXPECT_NEAR(glm::length(v), c.speed, 1e-4f);
        // A zero velocity cannot be normalised, so direction is compared only where some speed is
        // expected.
        if (c.speed > 0.0f) {
            EXPECT_NEAR(glm::dot(glm::normalize(v), c.direction), 1.0f, 1e-4f);
        }
    }
}

TEST_F(PhysicsTest, ExplosionInChildrenReachesOnlyActiveBodies) {
    GameObject* root = GameObject::Create("ragdoll");
    GameObject* arm = MakeBox("arm", {.position = {1, 0, 0}, .body = true, .gravity = false});
    GameObject* leg = MakeBox("leg", {.position = {-1, 0, 0}, .body = true, .gravity = false});
    arm->SetParent(root);
    leg->SetParent(root);
    leg->SetActive(false);
    // A radius of 0 means no falloff: the arm, one unit away, gets the full speed of 2 directed
    // away from the centre. The inactive leg is skipped and keeps a velocity of zero.
    Rigidbody::AddExplosionForceInChildren(root, 2.0f, {0, 0, 0}, 0.0f, 0.0f, ForceMode::VelocityChange);
    EXPECT_NEAR(arm->GetComponent<Rigidbody>()->Velocity().x, 2.0f, 1e-4f);
    EXPECT_EQ(leg->GetComponent<Rigidbody>()->Velocity().x, 0.0f);
}

} // namespace
