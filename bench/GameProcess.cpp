/*
 * Starts the game binary as a child with fork and execv, waits for it with wait4, and turns its
 * exit status and resource usage into a Result. The child's output goes to a file in the scratch
 * directory, which has to be read back before that directory is deleted.
 */
#include "GameProcess.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

} // namespace

GameProcess::Result GameProcess::Run(const std::vector<std::string>& args, const std::filesystem::path& dir,
                                     Options options) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string log = options.keepOutput ? (dir / "out.txt").string() : "/dev/null";
    std::vector<std::string> argv = {HOLVANE_GAME_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // The save folder argument goes after the caller's own arguments.
    argv.insert(argv.end(), {"--data-dir", (dir / "data").string()});

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        // Reached only when execv fails: 127 leaves ok false in the parent, and _exit skips the
        // exit handlers and stream buffers copied by fork.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    Result result;
    // If fork or wait4 fails, the result keeps its defaults, with ok false.
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        // Linux gives ru_maxrss in kilobytes: 204800 becomes 200.
        result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    if (options.keepOutput) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        result.output = text.str();
    }
    std::filesystem::remove_all(dir);
    return result;
}

} // namespace bench
