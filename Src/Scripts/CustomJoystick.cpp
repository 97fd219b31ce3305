/*
 * Turns the finger's place on the pad into one held arrow at a time. OnPointerDown stores the
 * finger and starts ContinuePress, OnDrag just updates the stored point, and the routine works out
 * the direction once a frame and acts when it differs from currentTouch. OnPointerUp and OnDisable
 * end the hold. The handlers and the routine meet only in fingerPos, currentTouch and _routine.
 */
#include "Src/Scripts/CustomJoystick.h"

#include "Src/Scripts/Menus/BActions/ArrowButton.h"
#include "Src/Scripts/Player/Character.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

#include <cmath>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<CustomJoystick>("CustomJoystick")
                     .Base<HVBehaviour>()
                     .Field("buttonPos", &CustomJoystick::buttonPos)
                     .Field("fingerPos", &CustomJoystick::fingerPos)
                     .Field("character", &CustomJoystick::character)
                     .Field("currentTouch", &CustomJoystick::currentTouch)
                     .Method("ResetAnimation", &CustomJoystick::ResetAnimation);

} // namespace

void CustomJoystick::OnCreated() {
    HVBehaviour::OnCreated();
    _button = GetComponent<engine::Button>();
}

void CustomJoystick::OnDisable() {
    _routine = 0;
    // Nothing is released while the program is quitting, but currentTouch is still cleared.
    if (currentTouch >= 0 && !engine::Runtime::IsQuitting()) ResetAnimation();
    currentTouch = NONE;
}

int CustomJoystick::DirectionOf(glm::vec3 local) {
    // The comparison is strict: (1, -4) gives 1, down, while (3, 3) gives 2, right, and (0, 0)
    // falls through to 3, left.
    if (std::abs(local.y) > std::abs(local.x)) return local.y > 0.0f ? 0 : 1;
    return local.x > 0.0f ? 2 : 3;
}

bool CustomJoystick::IsPressing() const { return _routine != 0 && engine::Scheduler::IsRunning(_routine); }

void CustomJoystick::TakeFinger(const engine::PointerEventData& eventData) {
    fingerPos = GetTransform()->InverseTransformPoint(eventData.pointerCurrentRaycast.worldPosition);
}

void CustomJoystick::OnPointerDown(engine::PointerEventData& eventData) {
    if (engine::EventSystem::SelectedObject() != GetGameObject()) return;
    TakeFinger(eventData);
    // A routine left by an earlier finger would hold its direction with nothing to stop it.
    if (_routine) StopRoutine(_routine);
    _routine = StartRoutine(ContinuePress());
}

void CustomJoystick::OnDrag(engine::PointerEventData& eventData) { TakeFinger(eventData); }

void CustomJoystick::OnPointerUp(engine::PointerEventData&) {
    // Stopped before the release, so the routine cannot press an arrow again afterwards.
    if (_routine) StopRoutine(_routine);
    _routine = 0;
    if (currentTouch >= 0) ResetAnimation();
    currentTouch = NONE;
}

engine::Routine CustomJoystick::ContinuePress() {
    while (true) {
        const int direction = DirectionOf(fingerPos);
        if (direction != currentTouch) {
            // ResetAnimation reads currentTouch, so the old arrow must be let go before the new
            // value is stored. On the first pass the value is NONE and nothing is released.
            ResetAnimation();
            currentTouch = direction;
            Hold(direction);
        }
        co_await engine::EndOfFrame{};
    }
}

void CustomJoystick::Hold(int direction) {
    Character* pad = character.Get();
    if (!pad) return;
    // The order must match the numbers DirectionOf returns, since the direction is used as the
    // index.
    const engine::Ref<engine::GameObject>* arrows[] = {&pad->upArrow, &pad->downArrow, &pad->rightArrow,
                                                       &pad->leftArrow};
    engine::GameObject* object = arrows[direction]->Get();
    // Straight to the arrow's action: the pad neither asks the game state nor marks a held button.
    if (ArrowButton* arrow = object ? object->GetComponent<ArrowButton>() : nullptr) arrow->Action();
}

void CustomJoystick::ResetAnimation() {
    // Guards the cast below against NONE and stray values, as the field is public and registered.
    // currentTouch itself is left for the caller to change.
    if (currentTouch < 0 || currentTouch > 3) return;
    ArrowButton::ReleaseDirection(player(), static_cast<ArrowDirection>(currentTouch));
}

} // namespace Holvane
