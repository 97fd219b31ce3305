#pragma once
// Turns level geometry into navmesh data. Walkable triangles give floors where slope and
// headroom allow; every triangle blocks.
#include "engine/navigation/NavMeshBuildSettings.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

class NavMeshBaker {
public:
    struct Geometry {
        std::vector<glm::vec3> vertices;
        std::vector<int> triangles;    // three per triangle
        std::vector<uint8_t> walkable; // one per triangle
    };

    // The enabled, solid colliders at and under `root` whose nav area is set.
    static Geometry Collect(GameObject* root);
    // Navmesh data for the navigation world; empty when nothing walkable came out.
    static std::vector<uint8_t> Build(const Geometry& geometry, const NavMeshBuildSettings& settings);
};

} // namespace engine
