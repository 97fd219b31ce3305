#pragma once
// Headless simulation for tests: a fresh runtime on a virtual clock, a captured log,
// recording audio and haptics, frames stepped by hand.
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/services/haptics/RecordingHaptics.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace engine::test {

class Harness {
public:
    // dt: the virtual seconds each Step() frame advances. The preference store is a
    // fresh in-memory one unless the test opens a file store (UseFilePreferences).
    explicit Harness(double dt = 1.0 / 60.0);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Advances the clock without running frames (a gap, as while paused).
    void AdvanceClock(double seconds) { _clock.Advance(seconds); }
    void Pause();
    void Resume();
    void Quit();

    // Reopens the store on <dir>/prefs.sqlite3, as a run of the app on that data dir would.
    void UseFilePreferences(const std::string& dir);
    Preferences& Prefs() { return _prefs; }

    RecordingAudioBackend& Audio() { return _audio; }
    RecordingHaptics& Haptics() { return _haptics; }
    VirtualClock& Clock() { return _clock; }
    LogCapture& Log() { return *_log; }
    double Dt() const { return _dt; }
    void SetDt(double dt) { _dt = dt; }
    // Templates and scenes from the resource store (the repo's assets unless the test
    // points the store elsewhere). Null / false with a log line on failure.
    GameObject* Instantiate(const std::string& templatePath, GameObject* parent = nullptr);
    bool LoadScene(const std::string& scenePath);

    // "Root/Child" in the active scene, then in the persistent one.
    GameObject* Find(const std::string& path) const;

private:
    VirtualClock _clock;
    Preferences _prefs;
    RecordingAudioBackend _audio;
    RecordingHaptics _haptics;
    double _dt;
    std::unique_ptr<LogCapture> _log;
};

} // namespace engine::test
