#pragma once
// A rigid body: the colliders on its object and below (down to the next body) move with it.
// Dynamic bodies write their pose back to the transform after each step; kinematic bodies
// follow their transform. Anything that tells a body to move wakes it.
#include "engine/core/Behaviour.h"

#include <glm/vec3.hpp>

namespace engine {

struct PhysicsBodyEntry;

enum class ForceMode {
    Force,         // summed until the next step, scaled by the step and the mass
    Acceleration,  // as Force, ignoring the mass
    Impulse,       // at once, divided by the mass
    VelocityChange // at once, ignoring the mass
};

// Constraint flags, world axes.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
};

class Rigidbody : public Behaviour {
public:
    // It has no frame calls of its own.
    Rigidbody() { SkipFrameCalls(); }
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Linear damping per second, and its angular twin.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    int Constraints() const { return _constraints; }
    void SetConstraints(int flags);
    // Where the weight acts and the body turns about, in its object's local space (default
    // its origin); read at the object's scale when the body enters the world or this changes.
    glm::vec3 CenterOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(const glm::vec3& local);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, falling off linearly to zero at `radius` (radius 0: no
    // fall-off); the direction is taken from the centre lowered by `upwardsModifier`.
    void AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    // The same push on every enabled body on active objects at and under `root`.
    static void AddExplosionForceInChildren(GameObject* root, float strength, const glm::vec3& centre,
                                            float radius, float upwardsModifier = 0.0f,
                                            ForceMode mode = ForceMode::Force);

    // Below both speeds (m/s, rad/s) for two seconds, with everything it touches or is
    // joined to, a body falls asleep.
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float speed);
    float AngularSleepThreshold() const { return _angularSleepThreshold; }
    void SetAngularSleepThreshold(float speed);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    int _constraints = RigidbodyConstraints::None;
    glm::vec3 _centerOfMass{0.0f};
    float _sleepThreshold = 0.1f;
    float _angularSleepThreshold = 0.1f;
    // Kept while the body is out of the world, and handed to it when it enters.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    PhysicsBodyEntry* _entry = nullptr;
};

} // namespace engine
