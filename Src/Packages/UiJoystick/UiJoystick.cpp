/*
 * Turns a pan gesture into joystick movement. OnCreated hides the base and installs a gesture
 * through SetPan; each gesture update then reaches OnPanState, which records the start and current
 * positions. UpdateUI places the images from those two positions and raises the move event.
 */
#include "Src/Packages/UiJoystick/UiJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Gestures.h"
#include "engine/ui/UiImage.h"

namespace Holvane {

namespace {
const auto reg = engine::Reflect<UiJoystick>("UiJoystick")
                     .Base<HVBehaviour>()
                     .Field("isStatic", &UiJoystick::isStatic)
                     .Field("iBg", &UiJoystick::iBg)
                     .Field("iPoint", &UiJoystick::iPoint);
} // namespace

void UiJoystick::OnCreated() {
    HVBehaviour::OnCreated();
    if (iBg) iBg->GetGameObject()->SetActive(false);
    auto gesture = std::make_unique<engine::PanGesture>();
    gesture->SetStartThreshold(0.0f);
    SetPan(std::move(gesture));
}

// Takes ownership and drops the previous gesture; null leaves the joystick without one.
void UiJoystick::SetPan(std::unique_ptr<engine::PanGesture> gesture) {
    _pan = std::move(gesture);
    if (!_pan) return;
    _pan->StateUpdated.Subscribe(this, &UiJoystick::OnPanState);
    engine::Gestures::Add(_pan.get(), this);
}

float UiJoystick::GetMaxDistance() const { return MAX_DISTANCE * ScreenScaleH(); }

void UiJoystick::OnPanState(engine::PanGesture& gesture) {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    switch (gesture.State()) {
    case engine::GestureState::Began:
        _isPan = true;
        _startPos = _pos = gesture.ScreenPosition();
        UpdateUI(e_Action::BEGAN);
        break;
    case engine::GestureState::Executing:
        _pos = gesture.ScreenPosition();
        UpdateUI(e_Action::EXECUTING);
        break;
    case engine::GestureState::Ended:
        if (!_isPan) return;
        // Cleared before UpdateUI, which shows or hides the base by this flag.
        _isPan = false;
        UpdateUI(e_Action::ENDED);
        break;
    default:
        break;
    }
}

void UiJoystick::UpdateUI(e_Action action) {
    float m = GetMaxDistance();
    if (iBg) iBg->GetGameObject()->SetActive(_isPan);

    engine::Vector2 offset = _pos - _startPos;
    float distance = glm::length(offset);
    // Drags the base so the finger sits on the rim: radius 200, start x 0 and finger x 300 move
    // the start to 100. Dividing only beyond the radius keeps a zero offset out of the division.
    if (!isStatic && distance > m) {
        _startPos = _pos - offset / distance * m;
        offset = _pos - _startPos;
        distance = m;
    }
    if (iBg) iBg->GetTransform()->SetPosition({_startPos, 0.0f});
    engine::Vector2 knob = distance > m ? offset / distance * m : offset;
    if (iPoint) iPoint->GetTransform()->SetPosition({_startPos + knob, 0.0f});

    // With isStatic the offset is not clamped, only the knob is: a finger 300 away at radius 200
    // reports length 1.5.
    _onMove.Raise(offset / (ScreenScaleH() * MAX_DISTANCE), action);
}

} // namespace Holvane
