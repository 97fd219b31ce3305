// What the game costs while the player just looks at the home screen: a windowed run (off
// screen here, so no display paces it) of a few seconds of real time, with the processor
// time it used, in cores kept busy, and the frames it drew each second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run {
    bool ok = false;
    double wall = 0.0, cpu = 0.0;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The game at home in a 540 x 1163 window for `frames` frames on the real clock.
Run RunAtHome(int frames, const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    timeval start{}, end{};
    gettimeofday(&start, nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        dup2(fd, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::vector<std::string> args = {
            HOLVANE_GAME_BINARY,    "--size", "540x1163", "--frames", std::to_string(frames), "--data-dir",
            (dir / "data").string()};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    Run run;
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        gettimeofday(&end, nullptr);
        run.ok = true;
        run.wall = Seconds(end) - Seconds(start);
        run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    std::filesystem::remove_all(dir);
    return run;
}

// Two runs, one five seconds longer than the other: their difference is the home screen just
// sitting there, without the start-up.
void BM_IdleAtHomeInAWindow(benchmark::State& state) {
    constexpr int SHORT = 60, LONG = 360;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holvane-idle-" + std::to_string(getpid()));
    double cores = 0.0, fps = 0.0;
    for (auto _ : state) {
        const Run a = RunAtHome(SHORT, dir), b = RunAtHome(LONG, dir);
        if (!a.ok || !b.ok || b.wall <= a.wall) {
            state.SkipWithError("the windowed run failed");
            break;
        }
        const double wall = b.wall - a.wall;
        state.SetIterationTime(wall);
        cores = (b.cpu - a.cpu) / wall;
        fps = (LONG - SHORT) / wall;
    }
    state.counters["cpu_cores"] = cores;
    state.counters["frames_per_s"] = fps;
}
BENCHMARK(BM_IdleAtHomeInAWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
