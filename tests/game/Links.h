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
#include "engine/testing/Harness.h"

#include <array>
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

// The kit and the game scene at the saved `level`, two frames in; null when the scene or its
// map did not come up.
inline Holvane::Game* StartGameScene(engine::test::Harness& h, int level) {
    h.Prefs().SetInt("LEVEL1", level);
    Holvane::Zelmark::HVBootstrapper::ExecuteHVManager();
    if (!engine::SceneLoader::Load("Scenes/Game")) return nullptr;
    h.Step(2);
    Holvane::Game* game = Links::Game();
    return game && game->map() ? game : nullptr;
}

} // namespace game_test
