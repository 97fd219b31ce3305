/*
 * Connects a custom button to the player's attraction order. Start subscribes to the button, or
 * just logs a warning when none is set, and each click then goes to the player.
 */
#include "Src/Scripts/Menus/BActions/AttractAction.h"

#include "Src/Scripts/Menus/BActions/CustomButton.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<AttractAction>("AttractAction")
                     .Base<HVBehaviour>()
                     .Field("button", &AttractAction::button);

} // namespace

void AttractAction::Start() {
    if (CustomButton* b = button.Get())
        b->OnClick.Subscribe(this, &AttractAction::OnClick);
    else
        engine::Log::Warning("[AttractAction] " + Name() + " has no button");
}

void AttractAction::OnClick() {
    Player* p = player();
    if (!p) return;
    // The press animation is optional: without a character or animator the order below is still
    // given.
    if (Character* controller = p->character.Get(); controller && controller->animator())
        controller->animator()->SetTrigger("PressAction6");
    p->ActionAttraction();
}

} // namespace Holvane
