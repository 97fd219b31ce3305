#pragma once
// Turns a rig's parts into rigid bodies when switched on: a body for every part with a
// ragdoll mass, a collider for every shaped part (hands and feet ride on the body above),
// and the animator beside it stopped so the bodies own the pose. Switched off, the bodies
// and colliders go, the parts take their rest pose again and the animator resumes. The
// layout, joints included, is read from the rest pose when the component wakes.
#include "engine/animation/rig/RagdollLayout.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class Animator;

class Ragdoll final : public Component {
public:
    bool IsRagdollActive() const { return _active; }
    // Before the component wakes this only records the wish.
    void SetRagdollActive(bool active);
    const std::vector<RagdollBone>& Bones() const { return _bones; }

    void Awake() override;

private:
    struct Rest {
        Ref<Transform> part;
        glm::vec3 position;
        glm::quat rotation;
    };
    void SwitchOn();
    void SwitchOff();

    std::vector<RagdollBone> _bones;
    std::vector<Rest> _rest;
    std::vector<Ref<Component>> _made; // bodies and colliders, in the order they were added
    Ref<Animator> _stopped;            // the animator it stopped, to resume
    bool _active = false;
    bool _built = false;
};

} // namespace engine
