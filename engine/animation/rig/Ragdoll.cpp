/*
 * Switches a rig between its animated pose and physics bodies. Waking reads the bone layout and
 * records the rest pose; switching on stops the animator and adds colliders and bodies to the
 * parts. Switching off works from the recorded lists: it destroys what was added, puts the rest
 * pose back and resumes the animator.
 */
#include "engine/animation/rig/Ragdoll.h"

#include "engine/animation/animator/Animator.h"
#include "engine/animation/rig/RigPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

namespace {

const auto reg = Reflect<Ragdoll>("Ragdoll").Base<Component>().Property("active", &Ragdoll::IsRagdollActive,
                                                                        &Ragdoll::SetRagdollActive);

// Colliders do not turn inside their object, so a turned shape keeps its axes in the
// part's frame: the long axis nearest to the turned one, a box's extents along the part's axes.
Collider* AddCollider(GameObject* go, const RigPart& part) {
    const glm::mat3 turn = glm::mat3_cast(Math::Euler(part.shapeEuler));
    Collider* made = nullptr;
    switch (part.shape) {
    case PartShape::None:
        return nullptr;
    case PartShape::Cube:
    case PartShape::RoundedBox: {
        glm::vec3 size{0.0f};
        // Each column of the matrix is a turned shape axis, so the sum of absolute columns is the
        // box that encloses the turned one. A quarter turn about Z makes (1, 2, 3) into (2, 1, 3).
        for (int i = 0; i < 3; ++i)
            size += glm::abs(turn[i]) * part.size[i];
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        made = box;
        break;
    }
    case PartShape::Sphere: {
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(part.size.x * 0.5f);
        made = sphere;
        break;
    }
    case PartShape::Capsule:
    case PartShape::Cylinder: {
        const glm::vec3 axis = glm::abs(turn[1]);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        // The shape's long axis is its Y, and its largest component picks the direction: a quarter
        // turn about Z gives 0, the part's X. On a tie X wins over Y, and Y over Z.
        capsule->SetDirection(axis.x >= axis.y && axis.x >= axis.z ? 0 : axis.y >= axis.z ? 1 : 2);
        capsule->SetRadius(part.radius);
        capsule->SetHeight(part.height);
        made = capsule;
        break;
    }
    }
    made->SetCenter(part.center);
    return made;
}

} // namespace

void Ragdoll::SetRagdollActive(bool active) {
    // Repeating the same value must not reach SwitchOn, which would add a second set of bodies.
    if (active == _active) return;
    _active = active;
    if (!_built) return;
    if (active)
        SwitchOn();
    else
        SwitchOff();
}

void Ragdoll::Awake() {
    _bones = RagdollLayout::Read(*GetTransform());
    // Recorded before SwitchOn, while the pose is still the one the layout was read from. Only
    // parts with a body are kept here.
    for (const RagdollBone& b : _bones)
        _rest.push_back({b.part, b.part->LocalPosition(), b.part->LocalRotation()});
    _built = true;
    if (_active) SwitchOn();
}

void Ragdoll::SwitchOn() {
    // An animator that is already disabled is not remembered, so SwitchOff will not resume it.
    if (auto* animator = GetComponent<Animator>(); animator && animator->Enabled()) {
        animator->Stop();
        _stopped = animator;
    }
    // Parents first: the world writes poses back in the order bodies joined it.
    for (const RagdollBone& b : _bones) {
        Transform* part = b.part.Get();
        if (!part) continue;
        for (const Ref<Transform>& s : b.shapes) {
            GameObject* go = s ? s->GetGameObject() : nullptr;
            const RigPart* shape = go ? go->GetComponent<RigPart>() : nullptr;
            if (Collider* c = shape ? AddCollider(go, *shape) : nullptr) _made.emplace_back(c);
        }
        auto* body = part->GetGameObject()->AddComponent<Rigidbody>();
        body->SetMass(b.mass);
        _made.emplace_back(body);
    }
}

void Ragdoll::SwitchOff() {
    // Last made first: each body goes before its colliders.
    for (auto it = _made.rbegin(); it != _made.rend(); ++it)
        if (Component* c = it->Get()) Object::DestroyImmediate(c);
    _made.clear();
    // The pose goes back once the bodies are gone and before the animator takes over again.
    for (const Rest& r : _rest)
        if (Transform* t = r.part.Get()) t->SetLocalPositionAndRotation(r.position, r.rotation);
    if (Animator* animator = _stopped.Get()) animator->Resume();
    _stopped = nullptr;
}

} // namespace engine
