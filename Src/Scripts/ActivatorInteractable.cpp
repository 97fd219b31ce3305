/*
 * Works a switch in two stages joined by _used. OnInteract settles the new state and fires the
 * animator triggers; OnUse, called later by the switch animation, reads that state and raises
 * onUse or onSwitch. Selection only shows or hides the prompt, and a spent one-use switch ignores
 * both OnSelect and OnInteract.
 */
#include "Src/Scripts/ActivatorInteractable.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/InteractionUI.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Registry.h"

namespace Holvane {

// A named struct, not a constant in an unnamed namespace, so that the class can befriend it and
// let it reach the private _ui.
struct ActivatorInteractableReflection {
    static inline const auto reg = engine::Reflect<ActivatorInteractable>("ActivatorInteractable")
                                       .Base<HVBehaviour>()
                                       .Field("_ui", &ActivatorInteractable::_ui)
                                       .Field("isOneUse", &ActivatorInteractable::isOneUse)
                                       .Field("onUse", &ActivatorInteractable::onUse)
                                       .Field("onSwitch", &ActivatorInteractable::onSwitch)
                                       .Method("OnUse", &ActivatorInteractable::OnUse);
};

namespace {

constexpr int EVERY_ACTION = static_cast<int>(PlayerActions::Move) | static_cast<int>(PlayerActions::Jump) |
                             static_cast<int>(PlayerActions::Scale) |
                             static_cast<int>(PlayerActions::Attack) |
                             static_cast<int>(PlayerActions::Interact);

} // namespace

void ActivatorInteractable::OnCreated() {
    HVBehaviour::OnCreated();
    GetGameObject()->SetLayer(InteractionController::INTERACTABLE_LAYER);
    _animator = GetComponent<engine::Animator>();
}

bool ActivatorInteractable::AllowedAction(PlayerActions action) const {
    return HasAnyFlag(action, EVERY_ACTION);
}

void ActivatorInteractable::OnSelect() {
    if (isOneUse && _used) return;
    if (InteractionUI* ui = _ui.Get()) ui->Activate();
}

void ActivatorInteractable::OnDeselect() {
    if (InteractionUI* ui = _ui.Get()) ui->Deactivate();
}

// In a toggle the first use sets _used and leads to onUse, the second clears it and leads to
// onSwitch, and so on. A push button leaves _used set, so each use leads to onUse.
void ActivatorInteractable::OnInteract(Enemy* interactor) {
    if (isOneUse && _used) return;
    if (engine::Animator* a = InteractorAnimator(interactor)) a->SetTrigger("Interact");
    if (isOneUse) {
        if (InteractionUI* ui = _ui.Get()) ui->Deactivate();
        GetGameObject()->SetLayer(engine::Layers::NameToLayer("Default"));
    }
    // Only the level data's calls make a toggle; listeners added in play do not.
    if (onSwitch.Persistent().empty())
        _used = true;
    else
        _used = !_used;
    // This comes after _used is settled, since the animation's event makes OnUse read it.
    if (engine::Animator* a = _animator.Get()) a->SetTrigger("Use");
}

void ActivatorInteractable::OnUse() {
    if (_used)
        onUse.Invoke();
    else
        onSwitch.Invoke();
}

} // namespace Holvane
