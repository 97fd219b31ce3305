#pragma once
// The win screen: Next behind an interstitial.
#include "Src/Scripts/Menus/AMenu.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Holvane {

class MenuWin : public AMenu {
public:
    engine::Ref<engine::Button> bNext;
    // "LEVEL n" of the level just won.
    engine::Ref<engine::Text> tLevel;

    void Display() override;

protected:
    void Start() override;
};

} // namespace Holvane
