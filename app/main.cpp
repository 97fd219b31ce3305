// The desktop entry point: parses the command line, boots the engine, runs frames until
// quit (or --frames), then quits cleanly: quit steps, then destruction.
#include "AppOptions.h"
#include "DemoPlayer.h"
#include "GameReport.h"
#include "InputRecorder.h"
#include "ReplayScript.h"

#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/Display.h"
#include "engine/platform/Preferences.h"
#include "engine/services/ads/DesktopAdMediationService.h"
#include "engine/services/haptics/DesktopHaptics.h"
#include "engine/services/haptics/HapticsSystem.h"
#include "engine/services/links/DesktopLinkService.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::atomic<bool> interrupted{false};

void OnSignal(int) { interrupted = true; }

} // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    AppOptions options;
    if (auto error = AppOptions::Parse(argc, argv, options)) {
        std::fprintf(stderr, "game: %s\n%s", error->c_str(), AppOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", AppOptions::Usage().c_str());
        return 0;
    }
    engine::LogLevel level;
    if (!engine::Log::ParseLevel(options.logLevel, level)) {
        std::fprintf(stderr, "game: unknown log level %s\n", options.logLevel.c_str());
        return 2;
    }
    engine::Log::SetLevel(level);

    engine::DisplayOptions display;
    display.headless = options.headless;
    if (auto error = engine::Display::TakeOptions(options.extra, display)) {
        std::fprintf(stderr, "game: %s\n%s", error->c_str(), AppOptions::Usage().c_str());
        return 2;
    }
    display.screenshotFrame = options.frames > 0 ? options.frames : -1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (options.seed) engine::Random::Seed(*options.seed);
    ReplayScript script;
    if (!options.script.empty()) {
        if (auto error = script.Load(options.script)) {
            std::fprintf(stderr, "game: %s\n", error->c_str());
            return 2;
        }
    }
    const std::string dataDir = options.dataDir.empty() ? engine::DataDir::Default() : options.dataDir;
    // Held until the process ends: a second game on the same saved values would undo this one's.
    engine::DataDirLock dataLock;
    if (std::string error; !dataLock.Acquire(dataDir, error)) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 1;
    }
    engine::Preferences preferences;
    preferences.OpenInDir(dataDir);
    engine::Preferences::SetCurrent(&preferences);

    engine::VirtualClock virtualClock;
    if (options.fixedDt > 0.0) engine::Runtime::SetClock(&virtualClock);
    engine::Runtime::Reset();
    engine::Runtime::AddHook(engine::FramePhase::Events, [] {
        if (interrupted) engine::Runtime::RequestQuit();
    });
    engine::Display screen;
    if (!screen.Start(display)) {
        std::fprintf(stderr,
                     "game: no window or renderer here (see the log above); --headless runs without\n");
        engine::Preferences::SetCurrent(nullptr);
        return 1;
    }
    // Headless runs keep the null audio backend and the silent haptics.
    std::unique_ptr<engine::OpenALAudioBackend> audio;
    std::unique_ptr<engine::DesktopHaptics> haptics;
    if (!options.headless) {
        audio = engine::OpenALAudioBackend::Open();
        engine::AudioSystem::SetBackend(audio.get());
        haptics = std::make_unique<engine::DesktopHaptics>();
        engine::HapticsSystem::SetCurrent(haptics.get());
    }
    engine::Log::Info("[App] started");
    // Headless, nobody can press an advertisement placeholder's close button.
    if (auto* ads = dynamic_cast<engine::DesktopAdMediationService*>(&engine::IAdMediationService::Current()))
        ads->SetAutoClose(options.headless);
    // Only a run the player drives by hand opens pages in the browser; replays and the demo never do.
    if (auto* links = dynamic_cast<engine::DesktopLinkService*>(&engine::ILinkService::Current()))
        links->SetUserAllowsOpening(!options.headless && options.script.empty() && !options.demo);

    Holvane::Zelmark::HVBootstrapper::ExecuteHVManager();
    const std::string startScene = options.scene.empty() ? "Scenes/Game" : options.scene;
    if (!engine::SceneLoader::Load(startScene))
        engine::Log::Warning("[App] start scene " + startScene +
                             " could not be loaded; running an empty scene");

    // Outputs asked for on the command line that could not be written: the run then fails.
    std::vector<std::string> failedOutputs;
    // Pictures are drawn again into the back buffer and read there, before the next frame.
    std::string pendingShot;
    auto takeShot = [&](const std::string& path) { pendingShot = path; };
    const int shotHook = engine::Runtime::AddHook(engine::FramePhase::EndOfFrame, [&] {
        if (pendingShot.empty()) return;
        const std::string path = std::exchange(pendingShot, {});
        if (screen.IsHeadless()) {
            engine::Log::Warning("[App] no picture of " + path + " without a renderer (--headless)");
            return;
        }
        screen.RenderFrame();
        if (screen.Capture().WritePng(path)) {
            engine::Log::Info("[App] wrote " + path);
        } else {
            engine::Log::Error("[App] could not write " + path);
            failedOutputs.push_back("the picture " + path);
        }
    });
    if (!options.script.empty()) {
        script.onScreenshot = [&](const std::string& name) {
            takeShot(options.screenshots.empty()
                         ? name
                         : (std::filesystem::path(options.screenshots) / name).string());
        };
        script.Start();
    }
    if (!options.screenshots.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.screenshots, error);
        if (error || !std::filesystem::is_directory(options.screenshots, error)) {
            engine::Log::Error("[App] cannot make the folder " + options.screenshots);
            failedOutputs.push_back("the folder " + options.screenshots);
        }
    }
    InputRecorder recorder;
    if (!options.record.empty()) recorder.Start();
    DemoPlayer demo;
    if (options.demo) {
        if (!options.screenshots.empty()) {
            demo.onMoment = [&](const std::string& moment) {
                takeShot((std::filesystem::path(options.screenshots) / (moment + ".png")).string());
            };
        }
        demo.Start();
    }

    const auto framePeriod = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    for (long frame = 0; !engine::Runtime::QuitRequested(); ++frame) {
        if (options.frames >= 0 && frame >= options.frames) break;
        if (options.fixedDt > 0.0) virtualClock.Advance(options.fixedDt);
        engine::Runtime::Frame();
        if (frame == 0) {
            const auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched);
            engine::Log::Info("[App] first frame " + std::to_string(ms.count()) + " ms after launch");
        }
        if (options.headless && options.fixedDt <= 0.0) {
            // Headless on the real clock: keep a steady 60 frames a second, not a spin.
            next += framePeriod;
            std::this_thread::sleep_until(next);
        }
    }

    // Read before the quit steps take the scene apart.
    if (!options.dump.empty() && !GameReport::Write(options.dump))
        failedOutputs.push_back("the report " + options.dump);
    demo.Stop();
    script.Stop();
    recorder.Stop();
    int status = 0;
    if (!options.record.empty()) {
        if (auto error = recorder.Save(options.record)) {
            std::fprintf(stderr, "game: %s\n", error->c_str());
            status = 1;
        } else {
            engine::Log::Info("[App] wrote " + std::to_string(recorder.Count()) + " input events to " +
                              options.record);
        }
    }
    engine::Runtime::RemoveHook(shotHook);
    if (options.demo) {
        const std::string outcome = demo.Outcome().empty() ? "unfinished" : demo.Outcome();
        std::printf("demo: %s\n", outcome.c_str());
        // A demo that never reached the end of a level (no game, no Play button, no end in
        // time) is a failed run.
        if (outcome == "unfinished") status = 1;
    }
    // Before the quit steps, so a screenshot still due shows the last frame's scene.
    screen.Stop();
    if (screen.ScreenshotFailed()) failedOutputs.push_back("the screenshot " + display.screenshotPath);
    engine::Runtime::Quit();
    engine::Log::Info("[App] quit");
    engine::Runtime::Reset();
    engine::AudioSystem::SetBackend(nullptr);
    engine::HapticsSystem::SetCurrent(nullptr);
    engine::Runtime::SetClock(nullptr);
    preferences.Save();
    engine::Preferences::SetCurrent(nullptr);
    // Said on stderr whatever the log level, since the exit status alone names no file.
    for (const std::string& output : failedOutputs)
        std::fprintf(stderr, "game: could not write %s\n", output.c_str());
    return failedOutputs.empty() ? status : 1;
}
