// The app from the outside: its command line, its exit status and what it says on stderr,
// and the lock that keeps a second game off the same saved values.
#include "engine/platform/DataDirLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A unique folder for one test, removed with everything in it when the test's scope ends.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "holvane-app-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer itself, so the pattern must be a
        // writable string and holds the real path afterwards.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

struct AppResult {
    // Stays -1 unless the app exits by itself, so a fork failure or a death by signal matches no
    // expected status.
    int status = -1;
    std::string output; // stdout and stderr
};

// Runs the app headless for two frames on a fresh data folder, with `args` after that.
AppResult RunApp(const TempDir& dir, std::vector<std::string> args) {
    // The binary comes first, as argv[0], and the caller's own options end up last.
    args.insert(args.begin(), {HOLVANE_GAME_BINARY, "--headless", "--frames", "2", "--fixed-dt", "0.02",
                               "--log-level", "none", "--data-dir", dir / "data"});
    // These pointers refer into the strings of args, which must not change until execv has used
    // them. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = dir / "out.txt";
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Both streams share one open file and so one offset, which keeps them from overwriting
        // each other.
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without running the test process's exit
        // handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    AppResult run;
    int status = 0;
    // Waiting for the child also means its output is complete before the file is read, and that
    // runs never overlap.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

} // namespace

// Status 2 stands for a rejected command line and 1 for an output that could not be written. The
// cases share one folder and run in turn. 8192x8192 is within the side limit but makes 67108864
// pixels, over the 16777216 allowed in all.
TEST(AppRun, EveryFailedOutputAndEveryBadOptionEndsNonZeroWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const TempDir dir;
    // An existing directory gives one of the dump cases a path that cannot be opened as a file.
    fs::create_directories(dir / "folder");
    const Case cases[] = {
        {{"--dump", dir / "report.json"}, 0, ""},
        {{"--frame", "10"}, 2, "game: unknown option: --frame\nusage: game [options]"},
        {{"--fulscreen"}, 2, "game: unknown option: --fulscreen\nusage:"},
        {{"stray"}, 2, "game: unknown option: stray\nusage:"},
        {{"--size", "16384x16384"}, 2, "--size needs WIDTHxHEIGHT in pixels"},
        {{"--size", "8192x8192"}, 2, "at most 8192 a side and 16777216 pixels in all"},
        {{"--script", "/dev/zero"}, 2, "game: /dev/zero: larger than 16777216 bytes"},
        {{"--dump", dir / "missing/report.json"}, 1, "game: could not write the report " + (dir / "missing")},
        {{"--dump", dir / "folder"}, 1, "game: could not write the report " + (dir / "folder")},
        {{"--dump", "/proc/report.json"}, 1, "game: could not write the report /proc/report.json"},
        {{"--dump", "/dev/full"}, 1, "game: could not write the report /dev/full"},
        {{"--screenshot", dir / "shot.png"}, 1, "game: could not write the screenshot " + (dir / "shot.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const AppResult run = RunApp(dir, c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        // An empty message is found in any output, so the successful case is judged by its status
        // and by the report checked after the loop.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    std::ifstream report(dir / "report.json");
    EXPECT_TRUE(report.good());
}

// The test process itself holds the lock, so the app it starts plays the second game.
TEST(AppRun, ASecondGameOnOneDataFolderSaysWhoHoldsItAndExits) {
    const TempDir dir;
    engine::DataDirLock held;
    std::string error;
    ASSERT_TRUE(held.Acquire(dir / "data", error)) << error;

    // In this process a second lock is refused as well, naming this process.
    engine::DataDirLock second;
    EXPECT_FALSE(second.Acquire(dir / "data", error));
    // The holder is this test process, so its own id must appear both in the local error and in
    // the app's output.
    const std::string holder = "is in use by another game (process " + std::to_string(getpid()) + ")";
    EXPECT_NE(error.find(holder), std::string::npos) << error;

    const AppResult run = RunApp(dir, {});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("game: " + (dir / "data") + " " + holder), std::string::npos) << run.output;
    // The refused game must stop before it creates the file of saved values.
    EXPECT_FALSE(fs::exists(dir / "data/prefs.sqlite3"));

    // The same command succeeds once the lock is free, which shows that the lock alone caused the
    // refusal.
    held.Release();
    EXPECT_EQ(RunApp(dir, {}).status, 0);
}
