#pragma once
// The navigation behind the agents: one navmesh with its query and crowd, made when the
// first agent or bake needs it and dropped when the runtime resets. Agents are moved from
// the frame's tween phase, after the frame updates. Recast and Detour stay inside the
// source file.
#include "engine/core/ObjectId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;

class NavWorld {
public:
    static NavWorld* Current();
    static NavWorld& Ensure();

    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Replaces the mesh with baked data (empty: no mesh) and puts every agent back on it.
    // `owner` is what baked it; Clear only drops a mesh that the same owner baked.
    void Load(const std::vector<uint8_t>& data, ObjectId owner);
    void Clear(ObjectId owner);
    bool HasMesh() const;
    bool Sample(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& out) const;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const glm::vec3& position);
    void RefreshAgent(NavMeshAgent& agent);
    glm::vec3 Velocity(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;

    void Update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
