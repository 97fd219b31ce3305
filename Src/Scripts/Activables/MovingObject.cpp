/*
 * Drives one object between the local position it had at creation and that of an end marker, in
 * three modes that share its transform. Activate and Deactivate run single trips, ActivateStep
 * moves the object to a fraction of the way, and AutomaticBehaviour loops without end through the
 * stored sequence. OnCreated has to record the start first, since the return target, the step
 * targets and the trip durations are worked out from it. Single trips and steps kill the
 * transform's running tweens before they start their own, so the last command wins.
 */
#include "Src/Scripts/Activables/MovingObject.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<MovingObject>("MovingObject")
                     .Base<Activable>()
                     .Field("objectToMove", &MovingObject::objectToMove)
                     .Field("endPosition", &MovingObject::endPosition)
                     .Field("infiniteMovement", &MovingObject::infiniteMovement)
                     .Field("goToStartOnDeactivate", &MovingObject::goToStartOnDeactivate)
                     .Field("movementSpeed", &MovingObject::movementSpeed)
                     .Field("stopTime", &MovingObject::stopTime)
                     .Field("quadRenderer", &MovingObject::quadRenderer)
                     .Method("SetQuadOpacity", &MovingObject::SetQuadOpacity)
                     .Method("MoveToEnd", &MovingObject::MoveToEnd)
                     .Method("MoveToStart", &MovingObject::MoveToStart);

constexpr float ACTIVE_ALPHA = 0.4f;
constexpr float FADE_DURATION = 0.3f;
constexpr float STEP_DURATION = 0.3f;
constexpr float MIN_TRAVEL = 1e-5f;

} // namespace

engine::Transform* MovingObject::Moved() const {
    return objectToMove ? objectToMove->GetTransform() : nullptr;
}

// With no marker the end falls back to the start, so the trip has no length and ScaledDuration
// returns 0. Both positions are local, so the object meets the marker in the world only when the
// two share a parent space.
glm::vec3 MovingObject::End() const { return endPosition ? endPosition->LocalPosition() : _startPosition; }

void MovingObject::OnCreated() {
    if (engine::MeshRenderer* quad = quadRenderer.Get()) {
        // The alpha is read before any fade starts, because Deactivate restores it as the resting
        // opacity.
        if (engine::Material* m = quad->GetMaterial()) _initialQuadalpha = m->color.a;
        if (automaticMove) SetQuadOpacity(ACTIVE_ALPHA);
    }
    if (engine::Transform* t = Moved()) _startPosition = t->LocalPosition();
    if (!objectToMove || !endPosition)
        engine::Log::Warning("[MovingObject] " + Name() + " lacks its moved object or its end marker");
    Activable::OnCreated();
}

void MovingObject::OnRemoved() {
    Activable::OnRemoved();
    if (engine::Transform* t = Moved()) engine::Tweens::Kill(t);
    sequence.Kill();
}

void MovingObject::SetQuadOpacity(float alpha) {
    engine::MeshRenderer* quad = quadRenderer.Get();
    if (!quad || !quad->GetMaterial()) return;
    engine::Tweens::Fade(
        quad, [quad] { return quad->GetMaterial()->color; },
        [quad](engine::Color c) { quad->GetMaterial()->color = c; }, alpha, FADE_DURATION);
}

// Callers must have checked Moved() for null, as it is dereferenced here. With a trip of 10 units
// and movementSpeed 2, an object 4 units from its target gets 2 * 4 / 10 = 0.8 seconds, so a
// reversal on the way keeps the full-trip pace.
float MovingObject::ScaledDuration(glm::vec3 to) const {
    const float travel = glm::distance(End(), _startPosition);
    if (travel <= MIN_TRAVEL) {
        // A misplaced end marker would make the durations infinite; the move is then instant.
        engine::Log::Warning("[MovingObject] " + Name() + " has its end marker on its start");
        return 0.0f;
    }
    return movementSpeed * glm::distance(Moved()->LocalPosition(), to) / travel;
}

void MovingObject::Activate() {
    if (infiniteMovement) {
        AutomaticBehaviour();
        return;
    }
    SetQuadOpacity(ACTIVE_ALPHA);
    MoveToEnd();
}

void MovingObject::Deactivate() {
    // For a looping platform the quad's opacity and goToStartOnDeactivate play no part here; only
    // the loop is stopped.
    if (infiniteMovement) {
        sequence.Kill();
        return;
    }
    SetQuadOpacity(_initialQuadalpha);
    if (goToStartOnDeactivate)
        MoveToStart();
    else if (engine::Transform* t = Moved())
        engine::Tweens::Kill(t);
}

void MovingObject::MoveToEnd() {
    engine::Transform* t = Moved();
    if (!t) return;
    engine::Tweens::Kill(t);
    const glm::vec3 end = End();
    engine::Tweens::LocalMove(t, end, ScaledDuration(end))
        .SetEase(engine::Ease::InOutSine)
        .SetDelay(stopTime);
}

void MovingObject::MoveToStart() {
    engine::Transform* t = Moved();
    if (!t) return;
    engine::Tweens::Kill(t);
    engine::Tweens::LocalMove(t, _startPosition, ScaledDuration(_startPosition))
        .SetEase(engine::Ease::InOutSine);
}

void MovingObject::ActivateStep(float newprogression) {
    progression = newprogression;
    engine::Transform* t = Moved();
    if (!t) return;
    engine::Tweens::Kill(t);
    const float p = std::clamp(newprogression, 0.0f, 1.0f);
    engine::Tweens::LocalMove(t, _startPosition + p * (End() - _startPosition), STEP_DURATION);
}

void MovingObject::AutomaticBehaviour() {
    engine::Transform* t = Moved();
    if (!t) return;
    // One loop at a time: a second activation replaces the running loop instead of racing it.
    sequence.Kill();
    sequence = engine::Tweens::NewSequence();
    // Each leg lasts the whole movementSpeed, unscaled, and each has stopTime as its delay.
    sequence
        .Append(engine::Tweens::LocalMove(t, End(), movementSpeed)
                    .SetDelay(stopTime)
                    .SetEase(engine::Ease::InOutSine))
        .Append(engine::Tweens::LocalMove(t, _startPosition, movementSpeed)
                    .SetDelay(stopTime)
                    .SetEase(engine::Ease::InOutSine));
    sequence.SetLoops(-1, engine::LoopType::Restart);
}

} // namespace Holvane
