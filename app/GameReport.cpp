/*
 * Reads the live scene into a JSON report and writes it to a file. Build looks up the Game,
 * DataManager and Player objects afresh on each call and keeps nothing between calls, so Write
 * records the scene as it stands at that moment. A value whose source is absent becomes null and
 * its key stays, so the set of keys does not change.
 */
#include "GameReport.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <cctype>
#include <fstream>

namespace {

// Null both when the scene has no such object and when the object lacks the component.
template <class T> T* Find(const char* root) {
    engine::GameObject* o = engine::Runtime::ActiveScene().Find(root);
    return o ? o->GetComponent<T>() : nullptr;
}

// "Map3" (or a copy's "Map3 (1)") gives 3; -1 for any other name.
int MapIndex(const std::string& name) {
    if (name.rfind("Map", 0) != 0) return -1;
    size_t end = 3;
    while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])))
        ++end;
    // The digit limit keeps std::stoi within int: "Map1234567" stops at end 10, and 10 - 3 = 7
    // digits gives -1. A bare "Map" leaves end at 3.
    if (end == 3 || end - 3 > 6) return -1;
    return std::stoi(name.substr(3, end - 3));
}

} // namespace

// Build passes the game's state enum cast to int, so these numbers must follow that enum's values.
const char* GameReport::StateName(int state) {
    switch (state) {
    case 1:
        return "Home";
    case 2:
        return "Playing";
    case 3:
        return "Lose";
    case 4:
        return "Win";
    default:
        return "None";
    }
}

engine::Json GameReport::Build() {
    using Holvane::Game;
    engine::Json report = engine::Json::object();
    const Game* game = Find<Game>("Game");
    const Holvane::DataManager* data = Find<Holvane::DataManager>("DataManager");
    const Holvane::Player* player = Find<Holvane::Player>("Player");
    // A null char pointer would become a std::string and throw; no Game is a JSON null.
    report["state"] = game ? engine::Json(StateName(static_cast<int>(game->state()))) : engine::Json(nullptr);
    report["level"] = data ? engine::Json(data->GetLevel()) : engine::Json(nullptr);
    report["gamepadLevel"] = data ? engine::Json(data->GetGamepadLevel()) : engine::Json(nullptr);
    const Holvane::Map* map = game ? game->map() : nullptr;
    report["map"] = map ? engine::Json(MapIndex(map->GetGameObject()->Name())) : engine::Json(nullptr);
    report["mapObject"] = map ? engine::Json(map->GetGameObject()->Name()) : engine::Json(nullptr);
    const Holvane::Step* step = map ? map->currentStep() : nullptr;
    report["step"] = map && step ? engine::Json(map->actualStep()) : engine::Json(nullptr);
    report["steps"] = map ? engine::Json(map->steps.size()) : engine::Json(nullptr);
    engine::Json enemies = engine::Json::array();
    if (step)
        for (const auto& enemy : step->enemies)
            if (enemy) enemies.push_back(enemy->GetGameObject()->Name());
    // Null here means no current step, while 0 means a step with no enemies left; the array below
    // is empty in both cases.
    report["enemiesLeft"] = step ? engine::Json(enemies.size()) : engine::Json(nullptr);
    report["enemies"] = enemies;
    const Holvane::Enemy* target = player ? player->Target() : nullptr;
    report["controlled"] = target ? engine::Json(target->GetGameObject()->Name()) : engine::Json(nullptr);
    return report;
}

bool GameReport::Write(const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << engine::Dump(Build(), true) << "\n";
    // The text sits in the stream's buffer until the close: a full disk only shows there.
    if (out.is_open()) out.close();
    // A failed open, write or close all end up here, since the stream keeps its error state.
    if (!out) {
        engine::Log::Error("[App] cannot write the report to " + file);
        return false;
    }
    return true;
}
