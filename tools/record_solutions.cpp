// Records a solution of each authored map: the scripted player plays the map from the home
// screen on the virtual clock, and the pointer and key events it gives are written as a
// replay script, which the end-to-end tests play back to a win.
//
//   build/tools/record_solutions app/replays/maps        every map present
//   build/tools/record_solutions app/replays/maps 3 7    maps 3 and 7
//
// Each map runs in a process of its own, as each test does, so no run inherits another's
// state. A map the scripted player does not win keeps its old solution; the exit status is
// then 1.
#include "DemoPlayer.h"
#include "InputRecorder.h"
#include "MapRun.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double PLAY_LIMIT = 150.0;

int RecordOne(const std::string& folder, int map) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    MapRun run(map);
    InputRecorder recorder;
    recorder.Start();
    DemoPlayer demo(
        {.homeWait = 0.5, .endWait = 0.2, .giveUpAfter = PLAY_LIMIT, .quitAtEnd = false, .wallClock = {}});
    demo.Start();
    run.StepUntil(PLAY_LIMIT + 5.0, [&] { return !demo.Outcome().empty(); });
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
    const std::string folder = argv[1];
    std::vector<int> maps;
    for (int i = 2; i < argc; ++i)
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
