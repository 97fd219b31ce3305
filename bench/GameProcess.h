#pragma once
// The game binary run as a child process, for the benchmarks that time or measure whole runs:
// its exit, its wall and processor time, its peak memory and, when asked, its output.
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

class GameProcess {
public:
    struct Options {
        bool offscreen = true;   // SDL's offscreen video driver, so no display paces or shows the run
        bool keepOutput = false; // stdout and stderr into Result::output; otherwise dropped
    };
    struct Result {
        bool ok = false;          // exited with status 0
        double wallSeconds = 0.0; // from the start to the exit
        double cpuSeconds = 0.0;  // user and system time
        double peakMegabytes = 0.0;
        std::string output;
    };

    // Runs the game with `args` and a save folder under `dir`, which is emptied before the run
    // and removed after it; the sound goes to OpenAL's null device.
    static Result Run(const std::vector<std::string>& args, const std::filesystem::path& dir,
                      Options options);
};

} // namespace bench
