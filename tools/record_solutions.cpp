// Records a solution of each authored map: the scripted player plays the map from the home
// screen on the virtual clock, and the pointer and key events it gives are written as a
// replay script, which the end-to-end tests play back to a win.
//
//   build/tools/record_solutions app/replays/maps        every map present
//   build/tools/record_solutions app/replays/maps 3 7    maps 3 and 7
//   build/tools/record_solutions --trace /tmp 3          and where things stand, 4 times a second
//
// Each map runs in a process of its own, as each test does, so no run inherits another's
// state. A map the scripted player does not win keeps its old solution; the exit status is
// then 1.
#include "DemoPlayer.h"
#include "InputRecorder.h"
#include "MapRun.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double PLAY_LIMIT = 150.0;

bool trace = false;
double traceEvery = 0.25;

// One line of where things stand, for tuning the scripted player on a map.
void Trace(MapRun& run) {
    Holvane::Game* game = run.game();
    auto* player = run.h.Find("Player") ? run.h.Find("Player")->GetComponent<Holvane::Player>() : nullptr;
    if (!game || !game->map() || !player || !player->character) return;
    const glm::vec3 pad = player->character->GetTransform()->Position();
    std::printf("  %6.2f state %d step %d %s held %s |", engine::Time::RealTimeD(),
                static_cast<int>(game->state()), game->map()->actualStep(), player->Enabled() ? "on " : "off",
                player->Target() ? player->Target()->GetGameObject()->Name().c_str() : "-");
    for (const auto& [key, name] : {std::pair{engine::Key::W, "W"},
                                    {engine::Key::A, "A"},
                                    {engine::Key::S, "S"},
                                    {engine::Key::D, "D"},
                                    {engine::Key::Space, "_"},
                                    {engine::Key::J, "J"}})
        if (engine::Input::GetKey(key)) std::printf(" %s", name);
    std::printf(" |");
    if (const Holvane::Step* step = game->map()->currentStep())
        for (const auto& e : step->enemies)
            if (const Holvane::Enemy* enemy = e.Get()) {
                const glm::vec3 p = enemy->GetTransform()->Position();
                glm::vec3 flat = p - pad;
                flat.y = 0.0f;
                std::printf(" %s (%.1f %.1f %.1f) d %.1f%s", enemy->GetGameObject()->Name().c_str(), p.x, p.y,
                            p.z, glm::length(flat), enemy->IsGrounded() ? "" : " air");
            }
    std::printf("\n");
    // Enemies of steps not reached yet that have left their places: woken early.
    if (const Holvane::Enemy* held = player->Target())
        for (size_t k = 0; k < game->map()->steps.size(); ++k)
            if (const Holvane::Step* later = game->map()->steps[k].Get();
                later && static_cast<int>(k) > game->map()->actualStep())
                for (const auto& e : later->enemies)
                    if (e.Get() == held)
                        std::printf("  LASER ON A LATER STEP: step %zu %s at %.2f s\n", k,
                                    held->GetGameObject()->Name().c_str(), engine::Time::RealTimeD());
    static std::map<const void*, glm::vec3> places;
    const auto& steps = game->map()->steps;
    for (size_t k = 0; k < steps.size(); ++k) {
        const Holvane::Step* later = steps[k].Get();
        if (!later || static_cast<int>(k) <= game->map()->actualStep()) continue;
        for (const auto& e : later->enemies)
            if (const Holvane::Enemy* enemy = e.Get()) {
                const glm::vec3 p = enemy->GetTransform()->Position();
                auto [it, fresh] = places.emplace(enemy, p);
                if (!fresh && glm::distance(it->second, p) > 0.5f) {
                    std::printf("  WOKEN EARLY: step %zu %s at %.2f s\n", k,
                                enemy->GetGameObject()->Name().c_str(), engine::Time::RealTimeD());
                    it->second = glm::vec3(1e9f);
                }
            }
    }
}

int RecordOne(const std::string& folder, int map) {
    engine::Log::SetLevel(trace ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    MapRun run(map);
    InputRecorder recorder;
    recorder.Start();
    DemoPlayer demo(
        {.homeWait = 0.5, .endWait = 0.2, .giveUpAfter = PLAY_LIMIT, .quitAtEnd = false, .wallClock = {}});
    demo.Start();
    double nextTrace = 0.0;
    run.StepUntil(PLAY_LIMIT + 5.0, [&] {
        if (trace && engine::Time::RealTimeD() >= nextTrace) {
            nextTrace += traceEvery;
            Trace(run);
        }
        return !demo.Outcome().empty();
    });
    demo.Stop();
    recorder.Stop();
    const std::string outcome = demo.Outcome().empty() ? "unfinished" : demo.Outcome();
    std::printf("Map%d: %s at %.1f s, %zu events\n", map, outcome.c_str(), engine::Time::RealTimeD(),
                recorder.Count());
    if (outcome != "won") return 1;
    if (auto error = recorder.Save(MapRun::SolutionFile(folder, map))) {
        std::fprintf(stderr, "record_solutions: %s\n", error->c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: record_solutions FOLDER [MAP...]\n");
        return 2;
    }
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--trace") trace = true, ++first;
    if (const char* every = std::getenv("TRACE_EVERY")) traceEvery = std::atof(every);
    if (argc <= first) {
        std::fprintf(stderr, "usage: record_solutions [--trace] FOLDER [MAP...]\n");
        return 2;
    }
    const std::string folder = argv[first];
    std::vector<int> maps;
    for (int i = first + 1; i < argc; ++i)
        maps.push_back(std::atoi(argv[i]));
    if (maps.empty())
        for (int i = 0, n = MapRun::Count(); i < n; ++i)
            maps.push_back(i);
    int status = 0;
    for (int map : maps) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const int code = RecordOne(folder, map);
            std::fflush(stdout);
            std::_Exit(code);
        }
        int result = 1;
        if (child < 0 || waitpid(child, &result, 0) < 0 || !WIFEXITED(result) || WEXITSTATUS(result) != 0)
            status = 1;
    }
    return status;
}
