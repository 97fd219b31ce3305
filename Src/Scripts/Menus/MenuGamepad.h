#pragma once
// The controller screen at Home: the regular controllers as progression icons, and four
// special controllers won by a rewarded video (or tried once free) for the coming level.
#include "Src/Scripts/Menus/AMenu.h"

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace Holvane {

class UI_GamepadProgression;
class UnlockManager;

class MenuGamepad : public AMenu {
public:
    static inline const std::string newGamepad1 = "Special1";
    static inline const std::string newGamepad2 = "Special2";
    static inline const std::string newGamepad3 = "Special3";
    static inline const std::string newGamepad4 = "Special4";

    engine::Ref<UnlockManager> _unlockManager;
    std::vector<engine::Ref<UI_GamepadProgression>> _gamepads;
    engine::Ref<engine::Button> _closeButton;
    std::vector<engine::Ref<engine::Button>> _controllerButtons;
    std::vector<engine::Ref<engine::Button>> _controllerButtonsTest;

    // Redraws the icons and rebinds the special controllers' buttons.
    void UpdateMenu();
    void UpdateGamepads();
    // Starts the icon's fill towards the next unlock; `end` gets where it ends.
    void UpdateGamepadFill(UI_GamepadProgression* icon, float& end);
    void SetupNewGamepad(engine::Button* button, const std::string& key, int index);
    // Swaps in the special controller of `key` for this map, then hides the screen.
    void InstanceNewGamepad(const std::string& key);
    // A rewarded video; `unlocked` runs once the key is won, only when it was watched to the end.
    void UnlockController(std::function<void()> unlocked, const std::string& key);

    static constexpr float FILL_SECONDS = 1.0f;
    // An icon that would end this full belongs to the controller just granted.
    static constexpr float FULL_FILL = 0.99f;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    // Set when the screen was shown before any video had loaded (the first Home of a launch
    // comes that early): the specials won by video wake once one is ready.
    bool _awaitingVideo = false;
};

} // namespace Holvane
