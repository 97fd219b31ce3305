#pragma once
// A path over the navmesh: the corners an agent would walk through, with how complete it is.
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

struct NavMeshPath {
    enum class Status { Complete, Partial, Invalid };

    std::vector<glm::vec3> corners;
    Status status = Status::Invalid;

    void Clear() {
        corners.clear();
        status = Status::Invalid;
    }
};

} // namespace engine
