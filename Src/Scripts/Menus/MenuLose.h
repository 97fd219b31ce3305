#pragma once
// The lose screen: Retry behind an interstitial, Skip behind a rewarded video.
#include "Src/Scripts/Menus/AMenu.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Holvane {

class MenuLose : public AMenu {
public:
    engine::Ref<engine::Button> bRetry;
    engine::Ref<engine::Button> bSkip;

protected:
    void Start() override;
};

} // namespace Holvane
