#pragma once
// What a collision callback receives. Pointers are valid for the call only.
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points from the other collider towards this one
    float separation = 0.0f; // negative while the two overlap
};

struct Collision {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body, or null
    GameObject* gameObject = nullptr; // the other body's object, else the other collider's
    // This side's own velocity, taken before the step resolved the contact (zero for a
    // static collider): a block that lands reads how fast it fell, whatever it fell onto.
    glm::vec3 velocity{0.0f};
    // This side's velocity minus the other's, taken the same way: a block dropped on the
    // floor reports a downward speed.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts; // empty on exit
};

} // namespace engine
