/*
 * Keeps a collider's settings and passes changes on to the physics world. Enabling adds the
 * collider to that world, and disabling or destroying it takes it out. While _entry is set, a new
 * centre or dimension marks the shape dirty, but a new trigger flag removes and re-adds the
 * collider.
 */
#include "engine/physics/Collider.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
const auto regArea = ReflectEnum<NavArea>("NavArea")
                         .Value("None", NavArea::None)
                         .Value("Walkable", NavArea::Walkable)
                         .Value("NotWalkable", NavArea::NotWalkable);
const auto reg = Reflect<Collider>("Collider")
                     .Base<Behaviour>()
                     .Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger)
                     .Property("center", &Collider::Center, &Collider::SetCenter)
                     .Property("navArea", &Collider::GetNavArea, &Collider::SetNavArea);
} // namespace

Collider::~Collider() {
    // The derived part is already destroyed here, so the pure virtual Shape must not be reached
    // from this call.
    if (_entry)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    // Trigger and solid pairs are different events, so the collider re-enters the world.
    if (_entry)
        if (PhysicsWorld* w = PhysicsWorld::Current()) {
            w->RemoveCollider(*this, true);
            w->AddCollider(*this);
        }
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    PhysicsWorld* w = PhysicsWorld::Current();
    // A collider that has no entry or no world reports no body.
    return _entry && w ? w->BodyOf(*this) : nullptr;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const { return Shape().ClosestPoint(Pose(), point); }

ShapePose Collider::Pose() const {
    Transform* t = GetTransform();
    // The centre goes through the full transform, so scale moves it too; the rotation is passed on
    // separately, without scale.
    return {t->TransformPoint(_center), t->Rotation()};
}

void Collider::OnEnable() { PhysicsWorld::Ensure().AddCollider(*this); }

void Collider::OnDisable() {
    // Leaving uses Current, not Ensure, because the world may already be gone.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this, true);
}

void Collider::ShapeChanged() {
    if (_entry)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkShapeDirty(*this);
}

} // namespace engine
