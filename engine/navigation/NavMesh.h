#pragma once
// Queries on the current navmesh.
#include <glm/vec3.hpp>

namespace engine {

class NavMesh {
public:
    NavMesh() = delete;

    static bool HasMesh();
    // The mesh point nearest `point` within `maxDistance`, if any.
    static bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out);
};

} // namespace engine
