#pragma once
// Reads the shared links of the game's components from outside, without being a
// component whose creation would fill them.
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/HVBehaviour.h"
#include "Src/Scripts/Utils/ResourcesManager.h"

#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/testing/Harness.h"

#include <array>
#include <optional>
#include <string>

namespace game_test {

struct Links : Holvane::HVBehaviour {
    // The names of the objects holding GAME, DATAMANAGER, RESOURCESMANAGER, PLAYER and CAM;
    // "" for a link that is unset.
    static std::array<std::string, 5> Holders() {
        return {Holder(GAME), Holder(DATAMANAGER), Holder(RESOURCESMANAGER), Holder(PLAYER), Holder(CAM)};
    }
    static Holvane::Game* Game() { return GAME.Get(); }
    static Holvane::Cam* Cam() { return CAM.Get(); }
    static Holvane::DataManager* Data() { return DATAMANAGER.Get(); }
    static Holvane::Zelmark::HVManager* Kit() { return HVMANAGER.Get(); }

private:
    template <class T> static std::string Holder(const engine::Ref<T>& link) {
        return link ? link->GetGameObject()->Name() : "";
    }
};

// What a test's start of the kit and the game scene sets beforehand and runs afterwards.
struct GameStart {
    std::optional<int> level;        // saved as "LEVEL1" first; unset keeps what the store holds
    std::optional<int> gamepadLevel; // saved as "GAMEPADLEVEL1" first
    bool referenceScreen = false;    // the screen at the reference size first
    int frames = 2;                  // frames stepped once the scene is loaded
    double playSeconds = 0.0;        // then, when above 0, this long in play (the controller lands)
};

// The kit, then the game scene, as the app starts them; null when the scene or its map did not
// come up.
inline Holvane::Game* StartGameScene(engine::test::Harness& h, const GameStart& start = {}) {
    if (start.referenceScreen)
        engine::Screen::SetSize(engine::Screen::ReferenceWidth, engine::Screen::ReferenceHeight);
    if (start.level) h.Prefs().SetInt("LEVEL1", *start.level);
    if (start.gamepadLevel) h.Prefs().SetInt("GAMEPADLEVEL1", *start.gamepadLevel);
    Holvane::Zelmark::HVBootstrapper::ExecuteHVManager();
    if (!engine::SceneLoader::Load("Scenes/Game")) return nullptr;
    h.Step(start.frames);
    Holvane::Game* game = Links::Game();
    if (!game || !game->map()) return nullptr;
    if (start.playSeconds > 0.0) {
        game->SetState(Holvane::Game::States::Playing);
        h.StepSeconds(start.playSeconds);
    }
    return game;
}

} // namespace game_test
