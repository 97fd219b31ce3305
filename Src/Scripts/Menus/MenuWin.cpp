#include "Src/Scripts/Menus/MenuWin.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Menus/ScreenTexts.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<MenuWin>("MenuWin")
                     .Base<AMenu>()
                     .Field("bNext", &MenuWin::bNext)
                     .Field("tLevel", &MenuWin::tLevel);

} // namespace

void MenuWin::Start() {
    Bind(bNext, [this] {
        AfterInterstitial([this] {
            if (game()) game()->SetState(Game::States::Home);
        });
    });
}

// The saved level has already moved past the one just won.
void MenuWin::Display() {
    AMenu::Display();
    ScreenTexts::SetLevel(tLevel.Get(), dataManager(), -1);
}

} // namespace Holvane
