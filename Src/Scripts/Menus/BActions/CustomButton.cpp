/*
 * Raises the click on the way down, not on the lift, and drops it without a game in play.
 */
#include "Src/Scripts/Menus/BActions/CustomButton.h"

#include "Src/Scripts/Game.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<CustomButton>("CustomButton").Base<HVBehaviour>();

} // namespace

void CustomButton::OnPointerDown(engine::PointerEventData&) {
    if (Game* g = game(); g && g->state() == Game::States::Playing) OnClick.Raise();
}

} // namespace Holvane
