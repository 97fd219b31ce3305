/*
 * Starts the real game binary as a child process three times on one data directory, then opens the
 * stored preferences to see that each launch was counted. The runs must follow one another, since
 * each builds on the count the last one left.
 */
#include "KitFixture.h"

#include "engine/platform/Preferences.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kit_test;
namespace fs = std::filesystem;

namespace {

// Runs the app headless on `dataDir`; its output goes to `logFile`. The exit status, or -1.
int RunApp(const std::string& dataDir, const std::string& logFile) {
    std::vector<std::string> args = {HOLVANE_GAME_BINARY, "--headless", "--frames", "10",
                                     "--data-dir",        dataDir};
    std::vector<char*> argv;
    // These pointers reach into the strings of args, which must stay unchanged until execv.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        // Reached only if execv failed; _exit keeps the child from running the test process's exit
        // handlers and flushing its copied buffers.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(AppLaunchTest, ThreeRunsOnOneDataDirCountOneTwoThree) {
    std::string dir = (fs::temp_directory_path() / "holvane-launch-XXXXXX").string();
    // mkdtemp writes the final name into the string itself.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string data = dir + "/data";
    for (int run = 1; run <= 3; ++run) {
        const std::string log = dir + "/run" + std::to_string(run) + ".log";
        ASSERT_EQ(RunApp(data, log), 0) << ReadAll(log);
        EXPECT_NE(ReadAll(log).find("[Zelmark] HVManager : Initialize !"), std::string::npos) << run;

        engine::test::Harness h;
        h.UseFilePreferences(data);
        EXPECT_EQ(h.Prefs().GetInt("HV_PLAYER_LAUNCH_COUNT1", -1), run);
        // What the kit of that run answered: it reads the count its start step stored.
        BuildKitObject(std::make_shared<HVConfig>());
        EXPECT_EQ(HVManager::instance()->IsFirstTimeAppLaunched(), run == 1) << run;
    }
    // A failed ASSERT returns earlier and so leaves the directory with its logs in place.
    fs::remove_all(dir);
}
