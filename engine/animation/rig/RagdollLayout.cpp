/*
 * Reads a part hierarchy into a flat list of ragdoll bones. The walk is depth first and carries
 * the index of the nearest body above, which links each bone to its parent and collects the shapes
 * of parts without a mass.
 */
#include "engine/animation/rig/RagdollLayout.h"

#include "engine/animation/rig/RigPart.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <glm/gtx/quaternion.hpp>

namespace engine {

namespace {

constexpr float kShort = 1e-4f;

// Along the limb: towards the shape's centre, else away from the body above, else up.
glm::vec3 TwistAxis(const RigPart* part, const Transform& self, const Transform* above) {
    if (part && glm::length(part->center) > kShort) return glm::normalize(part->center);
    if (above) {
        glm::vec3 away = self.InverseTransformDirection(self.Position() - above->Position());
        if (glm::length(away) > kShort) return glm::normalize(away);
    }
    return Math::Up();
}

// A bone is appended before its children are visited, so its parent index is lower than its own.
// Shaped parts with no mass and no body above are left out.
void Walk(Transform& t, int above, std::vector<RagdollBone>& out) {
    const RigPart* part = t.GetGameObject()->GetComponent<RigPart>();
    int body = above;
    if (part && part->ragdoll.mass > 0.0f) {
        RagdollBone bone;
        bone.part = &t;
        bone.parent = above;
        bone.mass = part->ragdoll.mass;
        if (!part->IsSocket()) bone.shapes.emplace_back(&t);
        const Transform* parent = above >= 0 ? out[static_cast<size_t>(above)].part.Get() : nullptr;
        RagdollJoint& j = bone.joint;
        j.frameInSelf = glm::rotation(Math::Right(), TwistAxis(part, t, parent));
        if (parent) {
            j.anchorInParent = parent->InverseTransformPoint(t.Position());
            // The joint frame's rest orientation, expressed in the parent's space. Both frames
            // therefore coincide in the rest pose; if part and parent have equal rotations, this
            // equals frameInSelf.
            j.frameInParent = glm::inverse(parent->Rotation()) * t.Rotation() * j.frameInSelf;
            j.swing = part->ragdoll.swing;
            j.twist = part->ragdoll.twist;
        }
        body = static_cast<int>(out.size());
        out.push_back(std::move(bone));
    } else if (part && !part->IsSocket() && above >= 0) {
        out[static_cast<size_t>(above)].shapes.emplace_back(&t);
    }
    for (size_t i = 0; i < t.ChildCount(); ++i)
        Walk(*t.Child(i), body, out);
}

} // namespace

std::vector<RagdollBone> RagdollLayout::Read(Transform& root) {
    std::vector<RagdollBone> bones;
    Walk(root, -1, bones);
    return bones;
}

} // namespace engine
