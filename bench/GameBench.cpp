// The game's own figures: a frame of the busiest authored map in play, the time from launch
// to the first home frame, and the peak memory of a windowed run.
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

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Map23: ten enemies over its steps, the most of the authored maps (count the "Enemies/"
// templates in assets/Resources/Maps when the maps change).
constexpr int BUSIEST_LEVEL = 24;

// Into play on the busiest map with every enemy of every step awake.
int PlayWithAllAwake(engine::test::Harness& h, Holvane::Game& game) {
    game.SetState(Holvane::Game::States::Home);
    h.Step();
    game.SetState(Holvane::Game::States::Playing);
    h.StepSeconds(3.0);
    int awake = 0;
    for (auto& step : game.map()->steps)
        for (auto& enemy : step->enemies)
            if (enemy) {
                enemy->Activation();
                ++awake;
            }
    h.Step();
    return awake;
}

void BM_FrameOfBusiestMapInPlay(benchmark::State& state) {
    engine::Log::SetConsoleMuted(true);
    engine::test::Harness h(1.0 / 60.0);
    engine::RecordingAdMediationService mediation;
    h.Prefs().SetInt("LEVEL1", BUSIEST_LEVEL);
    Holvane::Zelmark::HVBootstrapper::ExecuteHVManager();
    if (!engine::SceneLoader::Load("Scenes/Game")) {
        state.SkipWithError("no game scene");
        return;
    }
    h.Step(2);
    auto* game = h.Find("Game")->GetComponent<Holvane::Game>();
    const int awake = PlayWithAllAwake(h, *game);
    int replays = 0;
    for (auto _ : state) {
        // Awake enemies soon land an attack; only frames of play are timed.
        if (game->state() != Holvane::Game::States::Playing) {
            state.PauseTiming();
            PlayWithAllAwake(h, *game);
            ++replays;
            state.ResumeTiming();
        }
        h.Step();
    }
    state.counters["enemies"] = awake;
    state.counters["map"] = BUSIEST_LEVEL - 1;
    state.counters["replays"] = replays;
}
BENCHMARK(BM_FrameOfBusiestMapInPlay)->Unit(benchmark::kMicrosecond);

struct RunResult {
    bool ok = false;
    std::string output;
    double peakMegabytes = 0.0;
};

// Runs the game with `args` in a fresh save folder, its output in a file.
RunResult RunGame(std::vector<std::string> args, bool offscreen) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holvane-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "out.txt").string();
    args.insert(args.begin(), HOLVANE_GAME_BINARY);
    args.insert(args.end(), {"--data-dir", (dir / "data").string(), "--log-level", "info"});
    RunResult result;
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    std::filesystem::remove_all(dir);
    return result;
}

double FirstFrameMs(const std::string& output) {
    const std::string mark = "[App] first frame ";
    const size_t at = output.find(mark);
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + mark.size());
}

void BM_ColdStartToFirstHomeFrame(benchmark::State& state) {
    const bool windowed = state.range(0) == 1;
    std::vector<std::string> args = {"--frames", "1"};
    if (windowed)
        args.insert(args.end(), {"--size", "624x1344"});
    else
        args.push_back("--headless");
    for (auto _ : state) {
        const RunResult run = RunGame(args, windowed);
        const double ms = FirstFrameMs(run.output);
        if (!run.ok || ms < 0.0) {
            state.SkipWithError("the game did not reach its first frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetLabel(windowed ? "windowed offscreen" : "headless");
}
BENCHMARK(BM_ColdStartToFirstHomeFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Ten seconds of the demo level in a window, off screen.
void BM_PeakMemoryOfAWindowedRun(benchmark::State& state) {
    double peak = 0.0;
    for (auto _ : state) {
        const RunResult run =
            RunGame({"--demo", "--fixed-dt", "0.0166667", "--frames", "600", "--size", "624x1344"}, true);
        if (!run.ok) {
            state.SkipWithError("the windowed run failed");
            return;
        }
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_PeakMemoryOfAWindowedRun)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
