/*
 * Subscribes to its button's click at start; a click fires the controller's trigger and then asks
 * the player for the pulse. CustomButton raises the click only during play, so the handler does
 * not check the game's state itself.
 */
#include "Src/Scripts/Menus/BActions/RepulseAction.h"

#include "Src/Scripts/Menus/BActions/CustomButton.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<RepulseAction>("RepulseAction")
                     .Base<HVBehaviour>()
                     .Field("button", &RepulseAction::button);

} // namespace

void RepulseAction::Start() {
    if (CustomButton* b = button.Get())
        b->OnClick.Subscribe(this, &RepulseAction::OnClick);
    else
        engine::Log::Warning("[RepulseAction] " + Name() + " has no button");
}

void RepulseAction::OnClick() {
    Player* p = player();
    if (!p) return;
    // A missing controller or animator skips only the animation; the pulse still goes out.
    if (Character* controller = p->character.Get(); controller && controller->animator())
        controller->animator()->SetTrigger("PressAction5");
    p->ActionPulse();
}

} // namespace Holvane
