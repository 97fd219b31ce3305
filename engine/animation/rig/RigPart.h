#pragma once
// One primitive part of a rig: the shape drawn for it (renderers and ragdolls read this)
// and what it becomes in a ragdoll. A part without a shape is a socket.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace engine {

// Named as the renderer's shared primitives; Y is the long axis of capsules and cylinders.
enum class PartShape { None, Cube, RoundedBox, Sphere, Capsule, Cylinder };

struct PartRagdoll {
    float mass = 0.0f;   // 0: no body for this part
    float swing = 30.0f; // cone-twist joint to the nearest body above, degrees
    float twist = 20.0f;
};

class RigPart final : public Component {
public:
    PartShape shape = PartShape::None;
    glm::vec3 size{1.0f};   // boxes: extents; spheres: diameter in x
    float radius = 0.5f;    // capsules, cylinders, rounded-box corners
    float height = 1.0f;    // capsules (caps included), cylinders
    glm::vec3 center{0.0f}; // the shape's centre in the part's space
    glm::vec3 shapeEuler{0.0f};
    int material = 0; // slot: the rig's body colour, skin, accent...
    PartRagdoll ragdoll;

    bool IsSocket() const { return shape == PartShape::None; }
    static bool ParseShape(std::string_view name, PartShape& out);
};

} // namespace engine
