#pragma once
// The game's state machine: its screens, the current map and the play states.
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

#include <cstdint>
#include <string_view>

namespace Holvane {
namespace Zelmark {
class HVRatePopup;
}

class AMenu;
class InterAfterPause;
class Map;
class MenuGamepad;
class MenuUnlock;

class Game : public HVBehaviour {
public:
    enum class States : int32_t { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };
    // Listeners run in subscription order; those bound to a destroyed component are dropped.
    using StateEvent = engine::Event<States>;

    States state() const { return _state; }
    // Announces the new state to the listeners, then does the game's own work for it; the
    // current state again does nothing.
    void SetState(States state);

    StateEvent onStateChange;
    engine::Event<Map*> OnMapLoaded;
    engine::Event<> OnBeforeWin;

    engine::Ref<MenuHome> menuHome;
    engine::Ref<MenuGame> menuGame;
    engine::Ref<MenuLose> menuLose;
    engine::Ref<MenuWin> menuWin;
    engine::Ref<MenuUnlock> menuUnlock;
    engine::Ref<MenuGamepad> menuGamepad;
    engine::Ref<Zelmark::HVRatePopup> ratePopup;
    engine::Ref<InterAfterPause> interAfterPause;

    Map* map() const { return _map.Get(); }

    // Only from Playing.
    void Lose();
    void Win();
    void HideAllMenus();
    // Replaces the current map with the saved level's.
    void Reset();

    // Calls a method by name on a part of the scene that may not be built yet; a missing
    // target or method is skipped.
    static bool CallIfPresent(engine::Object* target, std::string_view method,
                              const engine::MethodArg& arg = {});

protected:
    void Start() override;

private:
    void EnterHome();
    void EnterPlaying();
    void EnterLose();
    void EnterWin();
    bool HasPossibleUnlock() const;
    static void Display(AMenu* menu);

    States _state = States::None;
    engine::Ref<Map> _map;
};

} // namespace Holvane
