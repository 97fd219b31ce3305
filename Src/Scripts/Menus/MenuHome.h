#pragma once
// The home screen: Play behind an interstitial, the kit's settings, the skins panel, and the
// bonus offer shown with it.
#include "Src/Scripts/Menus/AMenu.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Holvane {

class CustomizeMenu;

class MenuHome : public AMenu {
public:
    engine::Ref<engine::Button> bPlay;
    engine::Ref<engine::Button> bSetting;
    engine::Ref<AMenu> bonusMenu;
    engine::Ref<CustomizeMenu> customizeMenu;
    engine::Ref<engine::Button> customizeMenuButton;
    // "LEVEL n", written each time the screen shows.
    engine::Ref<engine::Text> tLevel;

    void Display() override;

protected:
    // Builds the skins panel; it relies on links that other components fill.
    void OnCreated() override;
    void Start() override;
};

} // namespace Holvane
