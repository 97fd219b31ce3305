/*
 * Switches an object between physics and a tween back to its starting pose. OnCreated stores that
 * pose, Activate frees the body, and Deactivate makes it kinematic again and moves it home.
 * Without a body, only the return movement has an effect.
 */
#include "Src/Scripts/Activables/FallingObject.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<FallingObject>("FallingObject")
                     .Base<Activable>()
                     .Field("objectToFall", &FallingObject::objectToFall);

constexpr float RETURN_DURATION = 1.0f;

} // namespace

void FallingObject::OnCreated() {
    if (engine::GameObject* o = objectToFall.Get()) {
        _rb = o->GetComponent<engine::Rigidbody>();
        // Stored in local space, so the object returns to its place relative to its parent even if
        // the parent has moved.
        _posBase = o->GetTransform()->LocalPosition();
        _rotBase = o->GetTransform()->LocalEulerAngles();
    }
    if (!_rb) engine::Log::Warning("[FallingObject] " + Name() + " has no falling body");
    Activable::OnCreated();
}

void FallingObject::Activate() {
    engine::GameObject* o = objectToFall.Get();
    if (!o) return;
    // A return still under way would keep moving the object against the fall.
    engine::Tweens::Kill(o->GetTransform());
    if (_rb) _rb->SetKinematic(false);
}

void FallingObject::Deactivate() {
    engine::GameObject* o = objectToFall.Get();
    if (!o) return;
    // Physics lets go first, so gravity does not pull against the return tween.
    if (_rb) _rb->SetKinematic(true);
    engine::Tweens::LocalMove(o->GetTransform(), _posBase, RETURN_DURATION);
    engine::Tweens::LocalRotate(o->GetTransform(), _rotBase, RETURN_DURATION, engine::RotateMode::Shortest);
}

void FallingObject::AutomaticBehaviour() { Activate(); }

} // namespace Holvane
