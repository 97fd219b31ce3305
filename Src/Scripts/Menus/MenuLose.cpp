/*
 * Turns the two buttons into state changes: Retry leads to Home, not straight back into play, and
 * Skip sets the same Win state as a won level, but only from the AfterRewarded callback.
 */
#include "Src/Scripts/Menus/MenuLose.h"

#include "Src/Scripts/Game.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<MenuLose>("MenuLose")
                     .Base<AMenu>()
                     .Field("bRetry", &MenuLose::bRetry)
                     .Field("bSkip", &MenuLose::bSkip);

} // namespace

void MenuLose::Start() {
    Bind(bRetry, [this] {
        AfterInterstitial([this] {
            if (game()) game()->SetState(Game::States::Home);
        });
    });
    Bind(bSkip, [this] {
        AfterRewarded([this] {
            if (game()) game()->SetState(Game::States::Win);
        });
    });
}

} // namespace Holvane
