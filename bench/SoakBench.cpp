// Plays level after level in one process on the virtual clock, the way a long session does,
// and prints the resident memory and the mean frame time every 500 levels, so growth that
// a single level would never show (leaked objects, listeners, tweens, cached data) shows.
//   build/bench/SoakBench [levels]      (default 10000)
#include "Src/Packages/UIBonus/BonusMenu.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"

#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

using States = Holvane::Game::States;

const long REPORT_EVERY = std::getenv("SOAK_EVERY") ? std::atol(std::getenv("SOAK_EVERY")) : 500;

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const long levels = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    engine::Log::SetConsoleMuted(true);
    engine::test::Harness h(1.0 / 60.0);
    engine::RecordingAdMediationService mediation;
    Holvane::Zelmark::HVBootstrapper::ExecuteHVManager();
    if (!engine::SceneLoader::Load("Scenes/Game")) {
        std::fprintf(stderr, "soak: the game scene does not load\n");
        return 1;
    }
    h.Step(2);
    auto* game = h.Find("Game")->GetComponent<Holvane::Game>();

    using Clock = std::chrono::steady_clock;
    double frameSeconds = 0.0;
    long frames = 0;
    auto step = [&] {
        const auto start = Clock::now();
        h.Step();
        frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++frames;
    };
    std::printf("%8s %10s %14s %8s %8s\n", "levels", "rss MB", "mean frame us", "frames", "objects");
    long won = 0;
    for (long level = 1; level <= levels; ++level) {
        game->SetState(States::Home);
        step();
        // As a player would: the bonus offer, when it is up, is turned down (which starts the
        // level, since no advertisement is ever ready here); else Play.
        engine::GameObject* offer = h.Find("Canvas/MenuHome/BonusMenu");
        auto* menu = offer ? offer->GetComponent<Holvane::BonusMenu>() : nullptr;
        if (menu && offer->ActiveInHierarchy() && menu->bNoThanks) menu->bNoThanks->OnClick().Invoke();
        for (int guard = 0; guard < 10 && game->state() != States::Playing; ++guard)
            step();
        if (game->state() != States::Playing) game->SetState(States::Playing);
        // Each step: the controller lands, its enemies go, the next step follows a second later.
        for (int guard = 0; guard < 60 * 60 && game->state() == States::Playing; ++guard) {
            Holvane::Map* map = game->map();
            Holvane::Step* current = map ? map->currentStep() : nullptr;
            if (current && guard % 30 == 29)
                for (auto& enemy : std::vector(current->enemies))
                    if (enemy) engine::Object::Destroy(enemy->GetGameObject());
            step();
        }
        if (game->state() == States::Win) ++won;
        if (level % REPORT_EVERY == 0) {
            std::printf("%8ld %10.1f %14.1f %8ld %8zu\n", level, ResidentMegabytes(),
                        frameSeconds / frames * 1e6, frames, engine::ObjectTable::LiveCount());
            std::fflush(stdout);
            frameSeconds = 0.0;
            frames = 0;
        }
    }
    std::printf("won %ld of %ld levels\n", won, levels);
    return won == levels ? 0 : 1;
}
