#pragma once
// An agent on the navmesh. It moves its transform (a kinematic body on the same object
// follows), turns towards where it goes and steers around other agents. Orders given
// while it is disabled are ignored; on enable it snaps to the mesh at its transform.
#include "engine/core/Behaviour.h"

#include <glm/vec3.hpp>

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    ~NavMeshAgent() override;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0.0f ? 0.0f : speed; }
    // Degrees per second.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degrees) { _angularSpeed = degrees; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration) { _acceleration = acceleration < 0.0f ? 0.0f : acceleration; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance < 0.0f ? 0.0f : distance; }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // Height of the transform above the mesh.
    float BaseOffset() const { return _baseOffset; }
    void SetBaseOffset(float offset) { _baseOffset = offset; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }
    // Slow down so as to stop at the stopping distance instead of running past it.
    bool AutoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool braking) { _autoBraking = braking; }

    // The target is projected onto the mesh with a generous vertical reach; false when the
    // agent is disabled or off the mesh, or nothing lies under or near the target.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 Destination() const { return _destination; }
    bool HasPath() const { return _hasDestination; }
    bool PathPending() const;
    void ResetPath();
    // Kept across disable and enable.
    bool IsStopped() const { return _isStopped; }
    void SetStopped(bool stopped);
    glm::vec3 Velocity() const;
    // Along the path still to walk; the straight distance while a path is being found.
    float RemainingDistance() const;
    // Moves the agent to the mesh point nearest `position`, dropping its path.
    bool Warp(const glm::vec3& position);
    bool IsOnNavMesh() const { return _crowdIndex >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    bool _updateRotation = true;
    bool _autoBraking = true;
    bool _isStopped = false;
    bool _hasDestination = false;
    bool _arrived = false;
    bool _reportedOffMesh = false;
    glm::vec3 _destination{0.0f};
    int _crowdIndex = -1;
};

} // namespace engine
