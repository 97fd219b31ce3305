#pragma once
// The screen after a win while an unlock lies ahead: the next controller's picture fills
// as the bar towards it moves on by this win; Next grants it when this win completed it.
#include "Src/Scripts/Menus/AMenu.h"

#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
} // namespace engine

namespace Holvane {

class UnlockManager;

class MenuUnlock : public AMenu {
public:
    engine::Ref<UnlockManager> unlockManager;
    engine::Ref<engine::Button> bNext;
    engine::Ref<engine::UiImage> iUnlockShadow;
    engine::Ref<engine::UiImage> iUnlock;
    engine::Ref<engine::Text> tPercent;
    // The title's two wordings, one shown at a time: the controller that the bar heads for, or
    // the one that this win has just completed and Next grants.
    engine::Ref<engine::GameObject> gNextTitle;
    engine::Ref<engine::GameObject> gNewTitle;

    // Shows the screen with Next hidden until the bar has moved.
    void Display() override;
    void UpdateUnlock();
    void OnUpdate();
    void OnComplete();

    static constexpr float FILL_SECONDS = 1.0f;

protected:
    void Start() override;
};

} // namespace Holvane
