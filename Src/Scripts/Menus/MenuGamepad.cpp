/*
 * Redraws the controller screen whenever it is enabled. UpdateMenu first draws the regular
 * controllers from the saved controller level and the UnlockManager's bar, then gives each special
 * controller's button its click action. A click on a special either swaps the player's character
 * at once or first goes through a rewarded video that saves the key. The keys, the two button
 * lists and the player's templates are matched by index, so their orders must agree. Update only
 * waits for a video to become ready when the setup found none.
 */
#include "Src/Scripts/Menus/MenuGamepad.h"

#include "Src/Scripts/Menus/UI_GamepadProgression.h"
#include "Src/Scripts/Menus/UnlockManager.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <array>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<MenuGamepad>("MenuGamepad")
                     .Base<AMenu>()
                     .Field("_unlockManager", &MenuGamepad::_unlockManager)
                     .Field("_gamepads", &MenuGamepad::_gamepads)
                     .Field("_closeButton", &MenuGamepad::_closeButton)
                     .Field("_controllerButtons", &MenuGamepad::_controllerButtons)
                     .Field("_controllerButtonsTest", &MenuGamepad::_controllerButtonsTest)
                     .Method("UpdateMenu", &MenuGamepad::UpdateMenu)
                     .Method("UpdateGamepads", &MenuGamepad::UpdateGamepads)
                     .Method("InstanceNewGamepad", &MenuGamepad::InstanceNewGamepad);

// Position i pairs a key with _controllerButtons[i], _controllerButtonsTest[i] and the template
// Special(i+1) in InstanceNewGamepad. The entries are addresses, so building the array does not
// read the strings.
const std::array<const std::string*, 4> SPECIAL_KEYS = {&MenuGamepad::newGamepad1, &MenuGamepad::newGamepad2,
                                                        &MenuGamepad::newGamepad3, &MenuGamepad::newGamepad4};

// Switches the whole game object that carries the component; a null part is skipped, so callers
// may pass an unset link.
void SetActive(engine::Component* part, bool active) {
    if (part) part->GetGameObject()->SetActive(active);
}

} // namespace

void MenuGamepad::Start() {
    Bind(_closeButton, [this] { Hide(); });
}

void MenuGamepad::OnEnable() { UpdateMenu(); }

// Polls only while a setup is waiting for a video. The flag drops before the buttons wake, so the
// loop below runs once for each wait.
void MenuGamepad::Update() {
    if (!_awaitingVideo) return;
    Zelmark::AdsManager* ads = hvManager() ? hvManager()->adsManager() : nullptr;
    if (!ads || !ads->IsRewardedAdReady()) return;
    _awaitingVideo = false;
    for (const engine::Ref<engine::Button>& button : _controllerButtons)
        if (button) button->SetInteractable(true);
}

void MenuGamepad::UpdateMenu() {
    // Cleared before the loop, because SetupNewGamepad raises it again for a button that finds no
    // video ready. Clearing it afterwards would lose that request.
    _awaitingVideo = false;
    UpdateGamepads();
    for (size_t i = 0; i < SPECIAL_KEYS.size(); ++i) {
        // A list shorter than the keys gives null here, which SetupNewGamepad logs and leaves
        // alone.
        engine::Button* button = i < _controllerButtons.size() ? _controllerButtons[i].Get() : nullptr;
        SetupNewGamepad(button, *SPECIAL_KEYS[i], static_cast<int>(i));
    }
}

void MenuGamepad::UpdateGamepads() {
    if (!dataManager()) return;
    const int owned = dataManager()->GetGamepadLevel();
    // At the largest level there is no next one; no icon can stand for it.
    const long long next = static_cast<long long>(owned) + 1;
    // The bar has a meaning only when some table entry grants the next level. Without one, the
    // icons above the owned level keep the look they had.
    const bool nextOnTable =
        _unlockManager &&
        std::any_of(_unlockManager->buttons.begin(), _unlockManager->buttons.end(),
                    [next](const UnlockManager::Data& e) { return e.gamepadLevel == next; });
    bool nextFound = false;
    for (const engine::Ref<UI_GamepadProgression>& ref : _gamepads) {
        UI_GamepadProgression* gamepad = ref.Get();
        if (!gamepad) continue;
        // A showing again within a second must not leave the last fill running over this one.
        if (gamepad->icon) engine::Tweens::Kill(gamepad->icon.Get());
        // With level 2 owned and icons for 1 to 4 in order, 1 and 2 are filled and unlocked, 3
        // runs the bar, and 4 is emptied and locked.
        if (gamepad->level <= owned) {
            gamepad->Fill(1.0f);
            // This branch depends on list order: only icons that come after the next one are
            // emptied and locked, so the list has to rise by level.
            SetActive(gamepad->lockIcon.Get(), false);
        } else if (nextFound) {
            if (gamepad->icon) gamepad->icon->SetFillAmount(0.0f);
            SetActive(gamepad->lockIcon.Get(), true);
        } else if (gamepad->level == next && nextOnTable) {
            float end = 0.0f;
            UpdateGamepadFill(gamepad, end);
            // The manager's bar can still belong to the entry just completed, whose end is 1. The
            // icon after it has no progress yet, so the fill just started is stopped and the icon
            // emptied.
            if (end >= FULL_FILL && gamepad->icon) {
                engine::Tweens::Kill(gamepad->icon.Get());
                gamepad->icon->SetFillAmount(0.0f);
            }
            SetActive(gamepad->lockIcon.Get(), false);
            nextFound = true;
        }
    }
}

void MenuGamepad::UpdateGamepadFill(UI_GamepadProgression* gamepad, float& end) {
    const UnlockManager::Progress bar =
        _unlockManager ? _unlockManager->GetProgress() : UnlockManager::Progress{};
    // Set before the null check, so the caller gets the bar's end even without an icon. Without a
    // manager both ends are 0.
    end = bar.end;
    if (!gamepad) return;
    gamepad->Fill(bar.start);
    engine::UiImage* image = gamepad->icon.Get();
    // Before the first win towards it the bar starts and ends empty: nothing to run.
    if (!image || image->FillAmount() == std::clamp(bar.end, 0.0f, 1.0f)) return;
    // The icon already stands at bar.start, so the tween only has to carry it on to bar.end at an
    // even pace.
    engine::Tweens::Fill(
        image, [image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); },
        bar.end, FILL_SECONDS)
        .SetEase(engine::Ease::Linear);
}

void MenuGamepad::SetupNewGamepad(engine::Button* button, const std::string& key, int index) {
    engine::Button* tryOut = index >= 0 && static_cast<size_t>(index) < _controllerButtonsTest.size()
                                 ? _controllerButtonsTest[static_cast<size_t>(index)].Get()
                                 : nullptr;
    if (!button) {
        engine::Log::Warning("[MenuGamepad] no button for the special controller " + key);
        return;
    }
    // The setup runs again at each refresh, so old listeners go first; otherwise one click would
    // act several times.
    button->OnClick().RemoveAllListeners();
    if (tryOut) tryOut->OnClick().RemoveAllListeners();
    Zelmark::AdsManager* ads = hvManager() ? hvManager()->adsManager() : nullptr;
    const bool ready = ads && ads->IsRewardedAdReady();
    button->SetInteractable(ready);
    if (!ready) _awaitingVideo = true;
    DataManager* data = dataManager();
    // 1 is the value UnlockController saves once the video has been earned. Such a key needs no
    // further video, so a click swaps the controller directly and the try-out button goes.
    if (data && data->GetGamepadUnlock(key) == 1) {
        button->OnClick().AddListener(this, [this, key] { InstanceNewGamepad(key); });
        // The second child marks a controller still to be won (a video badge).
        if (engine::GameObject* go = button->GetGameObject(); go->ChildCount() > 1)
            go->Child(1)->SetActive(false);
        SetActive(tryOut, false);
        return;
    }
    button->OnClick().AddListener(
        this, [this, key] { UnlockController([this, key] { InstanceNewGamepad(key); }, key); });
    SetActive(tryOut, false);
    // The free try is offered only while the saved data says the key is untested; without saved
    // data it stays hidden.
    if (tryOut && data && !data->IsControllerTested(key)) {
        SetActive(tryOut, true);
        tryOut->OnClick().AddListener(this, [this, key] {
            // The try is recorded before the swap, so the next setup finds the key tested and
            // hides this button.
            if (dataManager()) dataManager()->SetControllerTested(key);
            InstanceNewGamepad(key);
        });
    }
}

void MenuGamepad::UnlockController(std::function<void()> unlocked, const std::string& key) {
    AfterRewarded([this, unlocked = std::move(unlocked), key] {
        // The key is saved before the callback, so whatever the callback does already sees the
        // controller as won.
        if (dataManager()) dataManager()->SetGamepadUnlock(key, 1);
        if (unlocked) unlocked();
    });
}

void MenuGamepad::InstanceNewGamepad(const std::string& key) {
    // Compares the strings, not their addresses, so an equal key from elsewhere matches too.
    // "Special3" is found at index 2 and picks p->Special3. An unknown key or a missing player
    // changes no character, but the screen still hides.
    const auto special = std::find_if(SPECIAL_KEYS.begin(), SPECIAL_KEYS.end(),
                                      [&key](const std::string* k) { return *k == key; });
    if (Player* p = player(); p && special != SPECIAL_KEYS.end()) {
        const std::array<const Player::CharacterTemplate*, 4> templates = {&p->Special1, &p->Special2,
                                                                           &p->Special3, &p->Special4};
        p->ChangeCharacterSpecial(*templates[static_cast<size_t>(special - SPECIAL_KEYS.begin())]);
    }
    Hide();
}

} // namespace Holvane
