/*
 * Runs the game as a state machine: SetState tells the listeners, then calls the Enter method that
 * swaps the screens. Entering Home also replaces the map through Reset, so the level is already
 * loaded when Playing begins, and Playing only changes menus. Lose and Win are the guarded ways
 * out of Playing. Managers and screens may be absent; the steps that need them are then skipped.
 */
#include "Src/Scripts/Game.h"

#include "Src/Scripts/InterAfterPause.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/AMenu.h"
#include "Src/Scripts/Menus/MenuGamepad.h"
#include "Src/Scripts/Menus/MenuUnlock.h"
#include "Src/Scripts/Menus/ScreenTexts.h"
#include "Src/Scripts/Menus/UnlockManager.h"
#include "Src/Scripts/UI/Customization/CustomizeMenu.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"

#include "Zelmark/Packages/RatePopup/HVRatePopup.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"
#include "Zelmark/Scripts/Sound/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ReflectEnum.h"

#include <initializer_list>

namespace Holvane {

namespace {

// The strings are looked up at run time, as CallIfPresent does with method names, so renaming a
// member does not rename its entry.
const auto reg = engine::Reflect<Game>("Game")
                     .Base<HVBehaviour>()
                     .Field("menuHome", &Game::menuHome)
                     .Field("menuGame", &Game::menuGame)
                     .Field("menuLose", &Game::menuLose)
                     .Field("menuWin", &Game::menuWin)
                     .Field("menuUnlock", &Game::menuUnlock)
                     .Field("menuGamepad", &Game::menuGamepad)
                     .Field("ratePopup", &Game::ratePopup)
                     .Field("interAfterPause", &Game::interAfterPause)
                     .Method("Lose", &Game::Lose)
                     .Method("Win", &Game::Win)
                     .Method("HideAllMenus", &Game::HideAllMenus)
                     .Method("Reset", &Game::Reset);

constexpr int RATE_POPUP_LEVEL = 5;
constexpr float SOUND_REPEAT_GUARD = 0.03f;

// The pitch is drawn anew for each call, so repeats of one effect vary. Without a sound manager
// nothing plays.
void PlayEffect(Zelmark::HVManager* kit, const std::string& name, float minPitch, float maxPitch) {
    if (!kit || !kit->soundManager()) return;
    kit->soundManager()->PlayEffect(name, 1.0f, engine::Random::Range(minPitch, maxPitch), "",
                                    SOUND_REPEAT_GUARD);
}

} // namespace

// The method is looked up before the call, so a missing one returns false and never reaches
// Registry::Call.
bool Game::CallIfPresent(engine::Object* target, std::string_view method, const engine::MethodArg& arg) {
    const engine::ClassInfo* info = target ? engine::Registry::Of(*target) : nullptr;
    if (!info || !info->FindMethod(method)) return false;
    return engine::Registry::Call(target, method, arg);
}

void Game::Start() {
    // The state is still None here, so this does run EnterHome and loads the first map, before the
    // subscriptions below are made.
    game()->SetState(States::Home);
    // A completed rating grants a random locked special skin.
    if (Zelmark::HVRatePopup* popup = ratePopup.Get())
        popup->onComplete.Subscribe(this, [this](bool rated) {
            // The panel is fetched when the rating completes, not when subscribing, so it may be
            // missing now or later without harm to the callback.
            if (CustomizeMenu* panel = menuHome ? menuHome->customizeMenu.Get() : nullptr; rated && panel)
                panel->GetRandomSkin();
        });
    // The captions the screens write themselves follow a language chosen in the settings window.
    if (Zelmark::I18nManager* i18n = hvManager() ? hvManager()->i18nManager() : nullptr)
        i18n->onChange.AddListener(this, [this] {
            if (menuHome) ScreenTexts::SetLevel(menuHome->tLevel.Get(), dataManager(), 0);
            if (menuGame) ScreenTexts::SetLevel(menuGame->tLevel.Get(), dataManager(), 0);
        });
}

// The state is stored before the event, so a listener reading state() sees the new one. Listeners
// run while the previous screens are still up, since the Enter methods hide them afterwards.
void Game::SetState(States state) {
    if (state == _state) return;
    _state = state;
    onStateChange.Raise(state);
    switch (state) {
    case States::Home:
        EnterHome();
        break;
    case States::Playing:
        EnterPlaying();
        break;
    case States::Lose:
        EnterLose();
        break;
    case States::Win:
        EnterWin();
        break;
    case States::None:
        break;
    }
}

// HideAllMenus must come first, as it also hides the home and gamepad menus shown here. The bonus
// menu is not in its list.
void Game::EnterHome() {
    HideAllMenus();
    Display(menuHome.Get());
    Reset();
    if (menuHome) Display(menuHome->bonusMenu.Get());
    Display(menuGamepad.Get());
}

// The start is reported with the level as saved at this moment; the map itself was built on
// entering Home.
void Game::EnterPlaying() {
    if (hvManager() && dataManager()) hvManager()->OnGameStarted(dataManager()->GetLevel());
    HideAllMenus();
    Display(menuGame.Get());
}

void Game::EnterLose() {
    if (hvManager()) hvManager()->OnGameFinished(false);
    HideAllMenus();
    Display(menuLose.Get());
    PlayEffect(hvManager(), "Lose", 0.8f, 1.2f);
}

// The order matters: OnBeforeWin and OnGameFinished both come before NextLevel, so whoever reads
// the level there still gets the one just won. The last map is cleared on a win only; a loss
// leaves it set.
void Game::EnterWin() {
    OnBeforeWin.Raise();
    if (resourcesManager()) resourcesManager()->SetMapLast(nullptr);
    if (hvManager()) hvManager()->OnGameFinished(true);
    if (dataManager()) dataManager()->NextLevel();
    HideAllMenus();
    // The cast gives both branches a common pointer type, which the conditional operator needs.
    Display(HasPossibleUnlock() ? static_cast<AMenu*>(menuUnlock.Get()) : menuWin.Get());
    PlayEffect(hvManager(), "Win", 1.0f, 1.2f);
}

// False if any link is missing, in which case EnterWin shows the plain win screen.
bool Game::HasPossibleUnlock() const {
    return menuUnlock && menuUnlock->unlockManager && menuUnlock->unlockManager->hasPossibleUnlock();
}

// The test on Playing lets only the first outcome count: once Lose has gone through, a Win
// arriving later is ignored, and the reverse.
void Game::Lose() {
    if (game() && game()->state() == States::Playing) game()->SetState(States::Lose);
}

void Game::Win() {
    if (game() && game()->state() == States::Playing) game()->SetState(States::Win);
}

void Game::HideAllMenus() {
    for (AMenu* menu : std::initializer_list<AMenu*>{menuHome.Get(), menuGame.Get(), menuLose.Get(),
                                                     menuWin.Get(), menuUnlock.Get(), menuGamepad.Get()})
        if (menu) menu->Hide();
}

void Game::Display(AMenu* menu) {
    if (menu) menu->Display();
}

// Ends with either a new map announced through OnMapLoaded, or an error in the log and map()
// returning null.
void Game::Reset() {
    if (_map) {
        // Out of the world at once: the new map is built in the same place this frame, and what
        // the old one leaves standing there (an ally, a power) must not touch its enemies.
        _map->GetGameObject()->SetActive(false);
        engine::Object::Destroy(_map->GetGameObject());
    }
    // Cleared before the early returns below, so a failed load does not leave map() on the old
    // level.
    _map = {};
    ResourcesManager::MapTemplate chosen = resourcesManager() ? resourcesManager()->GetMap() : nullptr;
    if (!chosen) {
        engine::Log::Error("[Game] no map template to load; the level stays empty");
        return;
    }
    engine::GameObject* instance = engine::Object::Instantiate(chosen, GetGameObject());
    Map* map = instance ? instance->GetComponent<Map>() : nullptr;
    if (!map) {
        engine::Log::Error("[Game] the map instance has no Map on its root");
        // An instance without a Map is removed again, since _map would not track it and the next
        // Reset could not clear it away.
        if (instance) engine::Object::Destroy(instance);
        return;
    }
    // Stored before the event, so listeners calling map() already get the new one.
    _map = engine::Ref<Map>(map);
    OnMapLoaded.Raise(map);
    // Tested after each successful load, so from level 5 on the popup is called every time Home is
    // entered.
    if (dataManager() && dataManager()->GetLevel() >= RATE_POPUP_LEVEL)
        CallIfPresent(ratePopup.Get(), "Show", -1); // a derived popup may replace it
}

} // namespace Holvane
