/*
 * Binds the home screen's buttons and writes its level caption. Play sets the game to Playing only
 * from the callback handed to AfterInterstitial, while the settings and skins buttons open their
 * panels directly. The managers are looked up when a callback runs, not when it is bound, and a
 * missing one makes the click do nothing.
 */
#include "Src/Scripts/Menus/MenuHome.h"

#include "Src/Scripts/UI/Customization/CustomizeMenu.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Menus/ScreenTexts.h"

#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Settings/SettingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<MenuHome>("MenuHome")
                     .Base<AMenu>()
                     .Field("bPlay", &MenuHome::bPlay)
                     .Field("bSetting", &MenuHome::bSetting)
                     .Field("bonusMenu", &MenuHome::bonusMenu)
                     .Field("customizeMenu", &MenuHome::customizeMenu)
                     .Field("customizeMenuButton", &MenuHome::customizeMenuButton)
                     .Field("tLevel", &MenuHome::tLevel);

} // namespace

void MenuHome::OnCreated() {
    if (CustomizeMenu* panel = customizeMenu.Get()) panel->Init();
}

void MenuHome::Start() {
    Bind(bPlay, [this] {
        AfterInterstitial([this] {
            if (game()) game()->SetState(Game::States::Playing);
        });
    });
    Bind(bSetting, [this] {
        if (hvManager() && hvManager()->settingManager()) hvManager()->settingManager()->Show();
    });
    Bind(customizeMenuButton, [this] {
        if (customizeMenu) customizeMenu->GetGameObject()->SetActive(true);
    });
}

void MenuHome::Display() {
    AMenu::Display();
    // Offset 0, because the saved level is the one Play leads to: a saved 5 reads "LEVEL 5".
    ScreenTexts::SetLevel(tLevel.Get(), dataManager(), 0);
}

} // namespace Holvane
