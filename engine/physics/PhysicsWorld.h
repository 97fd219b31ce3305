#pragma once
// The simulation behind the physics components: one world, made when the first body or
// collider enters it and dropped when the runtime resets. It steps from the runtime's
// physics hook, then delivers contacts and triggers. The physics library stays inside the
// source file.
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <memory>

namespace engine {

class Collider;
class ConeTwistJoint;

class PhysicsWorld {
public:
    static PhysicsWorld* Current();
    // Makes the world (and installs the frame hooks, once) when there is none.
    static PhysicsWorld& Ensure();
    // The step and reset hooks, once per process.
    static void InstallHooks();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Components. raiseExits: the pairs that the collider leaves get their exit at once,
    // while the collider still exists; false while tearing down.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool raiseExits);
    void MarkShapeDirty(Collider& collider);
    Rigidbody* BodyOf(const Collider& collider) const;
    void AddBody(Rigidbody& body);
    // keepColliders: its colliders stay in the world as static ones.
    void RemoveBody(Rigidbody& body, bool keepColliders);
    void RefreshBody(Rigidbody& body);

    void AddJoint(ConeTwistJoint& joint);
    void RemoveJoint(ConeTwistJoint& joint);
    // Rebuilt from the component at the next sync.
    void MarkJointDirty(ConeTwistJoint& joint);
    bool IsJointConnected(const ConeTwistJoint& joint) const;

    glm::vec3 GetVelocity(const Rigidbody& body, bool angular) const;
    void SetVelocity(Rigidbody& body, const glm::vec3& velocity, bool angular);
    void AddForce(Rigidbody& body, const glm::vec3& amount, ForceMode mode, bool torque);
    bool IsSleeping(const Rigidbody& body) const;
    void SetSleeping(Rigidbody& body, bool sleeping);

    // One fixed step: push transforms, simulate, write poses back, deliver events.
    void Step(float dt);
    // Pushes transform and shape changes to the simulation.
    void SyncTransforms();
    // Once per frame, or when the world's contents changed, before a query.
    void SyncForQuery();

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 bool hitTriggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       uint32_t layerMask, bool hitTriggers);
    // Appends, in world-entry order.
    void OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask, bool hitTriggers,
                       std::vector<Collider*>& out);

    size_t ColliderCount() const;
    size_t BodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
