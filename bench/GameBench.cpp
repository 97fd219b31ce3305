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

#include "GameProcess.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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
// The same frames in a fixed number, so that an instruction count under a profiler compares
// from one build to the next whatever the machine's load.
BENCHMARK(BM_FrameOfBusiestMapInPlay)
    ->Name("BM_FixedFramesOfMap23")
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

// Runs the game with `args` in a fresh save folder, its output kept.
bench::GameProcess::Result RunGame(std::vector<std::string> args, bool offscreen) {
    args.insert(args.end(), {"--log-level", "info"});
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holvane-bench-" + std::to_string(getpid()));
    return bench::GameProcess::Run(args, dir, {.offscreen = offscreen, .keepOutput = true});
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
        const bench::GameProcess::Result run = RunGame(args, windowed);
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
        const bench::GameProcess::Result run =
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
