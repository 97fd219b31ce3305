/*
 * Puts the game at a chosen map in a headless run and looks its state up from the scene afresh at
 * each call, so no pointer is kept across a scene change.
 */
#include "MapRun.h"

#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"

MapRun::MapRun(int index) : map(index) {
    h.Prefs().SetInt("LEVEL1", map + 1);
    Holvane::Zelmark::HVBootstrapper::ExecuteHVManager();
    if (!engine::SceneLoader::Load("Scenes/Game")) engine::Log::Error("[MapRun] no game scene");
}

int MapRun::Count() {
    int n = 0;
    // With Map0, Map1 and Map3 present the loop stops at 2, and Map3 is not counted.
    while (engine::Resources::Exists<engine::Template>("Maps/Map" + std::to_string(n)))
        ++n;
    return n;
}

std::string MapRun::SolutionFile(const std::string& folder, int map) {
    return folder + "/Map" + std::to_string(map) + ".json";
}

Holvane::Game* MapRun::game() const {
    engine::GameObject* o = h.Find("Game");
    return o ? o->GetComponent<Holvane::Game>() : nullptr;
}

Holvane::Game::States MapRun::State() const {
    Holvane::Game* g = game();
    return g ? g->state() : Holvane::Game::States::None;
}
