#pragma once
// One ray or sweep hit. Pointers are valid for the current call only.
#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace engine
