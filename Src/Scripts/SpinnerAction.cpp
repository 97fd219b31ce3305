/*
 * Passes a button click on to the enemy the player currently targets, limited by a game-time
 * cooldown. The click is subscribed at start, and the handler is also registered by name for the
 * reflection system.
 */
#include "Src/Scripts/SpinnerAction.h"

#include "Src/Scripts/Menus/BActions/CustomButton.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<SpinnerAction>("SpinnerAction")
                     .Base<HVBehaviour>()
                     .Field("_button", &SpinnerAction::_button)
                     .Field("_rate", &SpinnerAction::_rate)
                     .Field("_time", &SpinnerAction::_time)
                     .Method("DoSpinner", &SpinnerAction::DoSpinner);

} // namespace

void SpinnerAction::Start() {
    if (CustomButton* button = _button.Get())
        button->OnClick.Subscribe(this, &SpinnerAction::DoSpinner);
    else
        engine::Log::Warning("[SpinnerAction] " + Name() + " has no button");
}

void SpinnerAction::DoSpinner() {
    Player* p = player();
    Enemy* enemy = p ? p->Target() : nullptr;
    const float now = engine::Time::GameTime();
    // A click without a target returns before the clock is stamped, so it costs no cooldown. With
    // a rate of 1 and a last spin at 5.0, a click at 6.0 is refused and one at 6.1 passes.
    if (now - _time <= _rate || !enemy) return;
    _time = now;
    if (Character* controller = p->character.Get(); controller && controller->animator())
        controller->animator()->SetTrigger("PressAction4");
    // The spin does not depend on the animation: it happens even when no character or animator is
    // found.
    enemy->DoSpinner();
}

} // namespace Holvane
