/*
 * Runs a button pressed by enemy contact. OnTriggerStay calls Activate when the press count is
 * zero, OnTriggerExit lowers the count, and Update releases a switch button once the count is back
 * at zero. Activate also checks the linked buttons and announces a completed group.
 */
#include "Src/Scripts/Activables/Activator.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/PropFx.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Activator>("Activator")
                     .Base<HVBehaviour>()
                     .Field("isSwitchButton", &Activator::isSwitchButton)
                     .Field("onActivate", &Activator::onActivate)
                     .Field("onDeactivate", &Activator::onDeactivate)
                     .Field("onAllActivated", &Activator::onAllActivated)
                     .Field("associatedButtons", &Activator::associatedButtons)
                     .Method("Activate", &Activator::Activate)
                     .Method("Deactivate", &Activator::Deactivate);

constexpr glm::vec3 PRESSED{0.0f, -0.042f, 0.0f};
constexpr glm::vec3 RELEASED{0.0f, 0.041f, 0.0f};
constexpr float PRESS_DURATION = 0.25f;
const engine::Color PRESSED_COLOR{0.0f, 1.0f, 0.0f, 1.0f};

} // namespace

engine::Transform* Activator::Cap() const {
    engine::Transform* t = GetTransform();
    return t->ChildCount() > 0 ? t->Child(0) : nullptr;
}

void Activator::Start() {
    engine::Transform* cap = Cap();
    // Without a cap renderer the colour changes are skipped, but the button still works and raises
    // its events.
    _capRenderer = cap ? cap->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!_capRenderer) {
        engine::Log::Warning("[Activator] " + Name() + " has no cap with a mesh renderer");
        return;
    }
    // Saved before any press recolours the cap, so Deactivate can restore it.
    if (engine::Material* m = ButtonMat()) _baseMatColor = m->color;
}

engine::Material* Activator::ButtonMat() const {
    return _capRenderer ? _capRenderer->GetMaterial() : nullptr;
}

bool Activator::IsEnemyCollider(const engine::Collider* other) {
    return other && other->GetGameObject()->GetComponent<Enemy>() != nullptr;
}

void Activator::OnTriggerStay(engine::Collider* other) {
    // Contact repeats while it lasts; Activate raises the count, which blocks the repeats. Outside
    // play Activate returns before counting, so a waiting enemy presses the button once play
    // starts.
    if (_pressCount == 0 && IsEnemyCollider(other)) Activate();
}

void Activator::OnTriggerExit(engine::Collider* other) {
    if (IsEnemyCollider(other)) --_pressCount;
}

void Activator::Update() {
    // Outside play Deactivate returns without clearing the flag, so the release is tried again on
    // each update.
    if (_pressCount == 0 && _isActivated && isSwitchButton) Deactivate();
}

// An empty group counts as complete, so a button with no links raises onAllActivated on each
// press. A missing entry keeps the group incomplete.
bool Activator::GroupComplete() const {
    for (const auto& button : associatedButtons)
        if (!button || !button->_isActivated) return false;
    return true;
}

void Activator::Activate() {
    if (!PropFx::IsPlaying(*this)) return;
    if (engine::Material* m = ButtonMat()) m->color = PRESSED_COLOR;
    if (engine::Transform* cap = Cap()) engine::Tweens::LocalMove(cap, PRESSED, PRESS_DURATION);
    // Set before the handlers and the group check run, so both already see this button as pressed.
    _isActivated = true;
    ++_pressCount;
    PropFx::PlaySound(*this, "ButtonPush");
    onActivate.Invoke();
    if (!GroupComplete()) return;
    onAllActivated.Invoke();
    // Raises the event on the linked buttons directly, without pressing them again. Handlers have
    // run since GroupComplete, hence the second null check.
    for (const auto& button : associatedButtons)
        if (Activator* b = button.Get()) b->onAllActivated.Invoke();
}

void Activator::Deactivate() {
    if (!PropFx::IsPlaying(*this)) return;
    if (engine::Transform* cap = Cap()) engine::Tweens::LocalMove(cap, RELEASED, PRESS_DURATION);
    if (engine::Material* m = ButtonMat()) m->color = _baseMatColor;
    _isActivated = false;
    onDeactivate.Invoke();
}

} // namespace Holvane
