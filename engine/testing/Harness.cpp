/*
 * Runs the engine by hand for tests: the constructor points the engine's global clock,
 * preferences, audio and haptics at the harness's own members, and the destructor clears them
 * again. Each step advances the virtual clock before it runs a runtime frame. Because those
 * settings are global, a second harness alive at the same time would take them over and leave them
 * null when it ends.
 */
#include "engine/testing/Harness.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/services/haptics/HapticsSystem.h"

namespace engine::test {

Harness::Harness(double dt) : _dt(dt), _log(std::make_unique<LogCapture>()) {
    Random::Seed(1); // every test replays the same draws
    _prefs.Open(std::string(Preferences::IN_MEMORY));
    Preferences::SetCurrent(&_prefs);
    Runtime::SetClock(&_clock);
    Runtime::Reset();
    AudioSystem::SetBackend(&_audio);
    HapticsSystem::SetCurrent(&_haptics);
}

Harness::~Harness() {
    // Reset comes first, while the clock, audio, haptics and preferences are still installed for
    // whatever it tears down.
    Runtime::Reset();
    AudioSystem::SetBackend(nullptr);
    HapticsSystem::SetCurrent(nullptr);
    Runtime::SetClock(nullptr);
    Preferences::SetCurrent(nullptr);
}

void Harness::UseFilePreferences(const std::string& dir) {
    _prefs.Close();
    _prefs.OpenInDir(dir);
    Preferences::SetCurrent(&_prefs);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _clock.Advance(_dt);
        Runtime::Frame();
    }
}

void Harness::StepSeconds(double seconds) {
    // Rounds to the nearest frame but runs at least one: at 1/60 s a frame, 0.04 s is 2.4 frames,
    // plus 0.5 cut to 2.
    int frames = static_cast<int>(seconds / _dt + 0.5);
    Step(frames < 1 ? 1 : frames);
}

void Harness::Pause() { Runtime::SetPaused(true); }
void Harness::Resume() { Runtime::SetPaused(false); }
void Harness::Quit() { Runtime::Quit(); }

GameObject* Harness::Instantiate(const std::string& templatePath, GameObject* parent) {
    auto t = Resources::Load<Template>(templatePath);
    if (!t) {
        engine::Log::Error("[Harness] no template " + templatePath);
        return nullptr;
    }
    return Object::Instantiate(t, parent);
}

bool Harness::LoadScene(const std::string& scenePath) { return SceneLoader::Load(scenePath); }

GameObject* Harness::Find(const std::string& path) const {
    if (GameObject* o = Runtime::ActiveScene().Find(path)) return o;
    return Runtime::PersistentScene().Find(path);
}

} // namespace engine::test
