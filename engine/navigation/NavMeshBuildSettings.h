#pragma once
// What the navmesh bake assumes about the agents that will walk it.
namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;  // highest step walked up without a slope
    float agentSlope = 45.0f; // steepest walkable slope, degrees
    float cellSize = 0.0f;    // 0: half the agent radius
    float cellHeight = 0.0f;  // 0: half the cell size
};

} // namespace engine
