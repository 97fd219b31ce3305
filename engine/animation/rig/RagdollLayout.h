#pragma once
// What a rig's parts become in a ragdoll: a body for every part with a ragdoll mass, parts
// without one riding on the nearest body above, and a cone-twist joint from each body to
// the nearest body above it, at the part's origin. Read from the parts' RigPart data and
// their pose at the time (the rest pose, before anything animates them).
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Transform;

struct RagdollJoint {
    glm::vec3 anchorInParent{0.0f};                  // the part's origin, in the parent body's part space
    glm::quat frameInParent{1.0f, 0.0f, 0.0f, 0.0f}; // X: the twist axis, along the limb
    glm::quat frameInSelf{1.0f, 0.0f, 0.0f, 0.0f};   // the same frame in this part's space
    float swing = 0.0f;                              // cone half-angle, degrees
    float twist = 0.0f;                              // either way about X, degrees
};

struct RagdollBone {
    Ref<Transform> part;
    int parent = -1; // index of the body above; -1: the root body, with no joint
    float mass = 0.0f;
    std::vector<Ref<Transform>> shapes; // this part and the parts riding on it that have a shape
    RagdollJoint joint;
};

class RagdollLayout {
public:
    // `root` and everything below it, parents before children.
    static std::vector<RagdollBone> Read(Transform& root);
};

} // namespace engine
