// What the game costs while the player just looks at the home screen: a windowed run (off
// screen here, so no display paces it) of a few seconds of real time, with the processor
// time it used, in cores kept busy, and the frames it drew each second.
#include "GameProcess.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using bench::GameProcess;

// The game at home in a 540 x 1163 window for `frames` frames on the real clock.
GameProcess::Result RunAtHome(int frames, const std::filesystem::path& dir) {
    return GameProcess::Run({"--size", "540x1163", "--frames", std::to_string(frames)}, dir, {});
}

// Two runs, one five seconds longer than the other: their difference is the home screen just
// sitting there, without the start-up.
void BM_IdleAtHomeInAWindow(benchmark::State& state) {
    constexpr int SHORT = 60, LONG = 360;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holvane-idle-" + std::to_string(getpid()));
    double cores = 0.0, fps = 0.0;
    for (auto _ : state) {
        const GameProcess::Result a = RunAtHome(SHORT, dir), b = RunAtHome(LONG, dir);
        if (!a.ok || !b.ok || b.wallSeconds <= a.wallSeconds) {
            state.SkipWithError("the windowed run failed");
            break;
        }
        const double wall = b.wallSeconds - a.wallSeconds;
        state.SetIterationTime(wall);
        cores = (b.cpuSeconds - a.cpuSeconds) / wall;
        fps = (LONG - SHORT) / wall;
    }
    state.counters["cpu_cores"] = cores;
    state.counters["frames_per_s"] = fps;
}
BENCHMARK(BM_IdleAtHomeInAWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
