/*
 * Holds a body's settings and passes them to the physics world while the body is in one. Enabling
 * the component adds the body to the world, making the world if needed; disabling or destroying it
 * takes the body out. Most setters store a checked value first and then ask the world to refresh
 * the body, so settings made outside the world are kept in the fields. Velocities differ: the
 * world holds them while the body is in it, and the fields serve otherwise. Forces and sleep
 * requests need a live world and are dropped without one.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {

namespace {
// Properties are bound to the setters rather than to the fields, so a value written through
// reflection gets the same checks and refresh as one set from code.
const auto reg = Reflect<Rigidbody>("Rigidbody")
                     .Base<Behaviour>()
                     .Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass)
                     .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic)
                     .Property("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
                     .Property("drag", &Rigidbody::Drag, &Rigidbody::SetDrag)
                     .Property("angularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag)
                     .Property("constraints", &Rigidbody::Constraints, &Rigidbody::SetConstraints)
                     .Property("centerOfMass", &Rigidbody::CenterOfMass, &Rigidbody::SetCenterOfMass)
                     .Property("sleepThreshold", &Rigidbody::SleepThreshold, &Rigidbody::SetSleepThreshold)
                     .Property("angularSleepThreshold", &Rigidbody::AngularSleepThreshold,
                               &Rigidbody::SetAngularSleepThreshold)
                     .Method("WakeUp", &Rigidbody::WakeUp)
                     .Method("Sleep", &Rigidbody::Sleep);

// Null when the body has no entry, and also when an entry outlives the world, so callers test the
// result. It uses Current() rather than Ensure() so that setting a property never creates a world.
PhysicsWorld* WorldFor(PhysicsBodyEntry* entry) { return entry ? PhysicsWorld::Current() : nullptr; }
} // namespace

Rigidbody::~Rigidbody() {
    if (PhysicsWorld* w = WorldFor(_entry)) w->RemoveBody(*this, false);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN fails too; infinity needs the second test. A
    // rejected mass leaves the old one in place.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("[Physics] mass " + std::to_string(mass) + " on " + Name() + " must be positive");
        return;
    }
    _mass = mass;
    if (PhysicsWorld* w = WorldFor(_entry)) w->RefreshBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (PhysicsWorld* w = WorldFor(_entry)) w->RefreshBody(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    if (PhysicsWorld* w = WorldFor(_entry)) w->RefreshBody(*this);
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag < 0.0f ? 0.0f : drag;
    if (PhysicsWorld* w = WorldFor(_entry)) w->RefreshBody(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag < 0.0f ? 0.0f : drag;
    if (PhysicsWorld* w = WorldFor(_entry)) w->RefreshBody(*this);
}

void Rigidbody::SetConstraints(int flags) {
    // Bits outside FreezeAll are dropped silently.
    _constraints = flags & RigidbodyConstraints::FreezeAll;
    if (PhysicsWorld* w = WorldFor(_entry)) w->RefreshBody(*this);
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) {
        Log::Error("[Physics] centre of mass on " + Name() + " must be finite");
        return;
    }
    _centerOfMass = local;
    if (PhysicsWorld* w = WorldFor(_entry)) w->RefreshBody(*this);
}

glm::vec3 Rigidbody::Velocity() const {
    PhysicsWorld* w = WorldFor(_entry);
    return w ? w->GetVelocity(*this, false) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    // The field is left alone while the world holds the body, so it can be stale; read through
    // Velocity() instead.
    if (PhysicsWorld* w = WorldFor(_entry))
        w->SetVelocity(*this, velocity, false);
    else
        _velocity = velocity;
}

glm::vec3 Rigidbody::AngularVelocity() const {
    PhysicsWorld* w = WorldFor(_entry);
    return w ? w->GetVelocity(*this, true) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (PhysicsWorld* w = WorldFor(_entry))
        w->SetVelocity(*this, velocity, true);
    else
        _angularVelocity = velocity;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (PhysicsWorld* w = WorldFor(_entry)) w->AddForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (PhysicsWorld* w = WorldFor(_entry)) w->AddForce(*this, torque, mode, true);
}

void Rigidbody::AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    glm::vec3 position = GetTransform()->Position();
    float distance = glm::length(position - centre);
    float falloff = 1.0f;
    if (radius > 0.0f) {
        // A body exactly on the radius gets nothing. A radius of zero or less skips this block and
        // gives full strength at any distance.
        if (distance >= radius) return;
        // Linear falloff from the real centre: radius 10 and distance 3 give 0.7.
        falloff = 1.0f - distance / radius;
    }
    // Only the direction uses the lowered centre. With the centre at the origin, a body at (3, 0,
    // 0) and a modifier of 4, dir is (3, 4, 0), which normalises to (0.6, 0.8, 0).
    glm::vec3 dir = position - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
    float len = glm::length(dir);
    // Straight up from a body sitting on the centre.
    dir = len > 1e-5f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * (strength * falloff), mode);
}

void Rigidbody::AddExplosionForceInChildren(GameObject* root, float strength, const glm::vec3& centre,
                                            float radius, float upwardsModifier, ForceMode mode) {
    if (!root) return;
    // Falloff and direction are worked out per body from its own position, so pieces nearer the
    // centre are pushed harder.
    for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>(false))
        if (body->IsActiveAndEnabled())
            body->AddExplosionForce(strength, centre, radius, upwardsModifier, mode);
}

void Rigidbody::SetSleepThreshold(float speed) {
    // Negative values and NaN both become zero, since neither passes the comparison.
    _sleepThreshold = speed > 0.0f ? speed : 0.0f;
    if (PhysicsWorld* w = WorldFor(_entry)) w->RefreshBody(*this);
}

void Rigidbody::SetAngularSleepThreshold(float speed) {
    _angularSleepThreshold = speed > 0.0f ? speed : 0.0f;
    if (PhysicsWorld* w = WorldFor(_entry)) w->RefreshBody(*this);
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* w = WorldFor(_entry);
    return w ? w->IsSleeping(*this) : false;
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* w = WorldFor(_entry)) w->SetSleeping(*this, true);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = WorldFor(_entry)) w->SetSleeping(*this, false);
}

void Rigidbody::OnEnable() { PhysicsWorld::Ensure().AddBody(*this); }

void Rigidbody::OnDisable() {
    // Passes true, unlike the destructor, because the colliders may go on being used without this
    // body.
    if (PhysicsWorld* w = WorldFor(_entry)) w->RemoveBody(*this, true);
}

} // namespace engine
