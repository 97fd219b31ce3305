/*
 * Turns presets and constant patterns into two-motor rumble on an SDL game controller. Play looks
 * up strengths and a length, PlayConstant splits its amplitude between the motors, and both end in
 * Rumble, which first asks Connect for a controller. Without one the request is dropped, not kept
 * for later. The opened controller is held between calls and replaced once it is found detached.
 */
#include "engine/services/haptics/DesktopHaptics.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The member is a void pointer, which keeps SDL types out of the header; this casts it back.
SDL_GameController* Pad(void* p) { return static_cast<SDL_GameController*>(p); }

struct Rumble {
    float low;  // the heavy, slow motor
    float high; // the light, fast motor
    float seconds;
};

// Strong presets lean on the heavy motor, crisp ones on the light motor.
Rumble PresetRumble(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return {0.0f, 0.25f, 0.02f};
    case HapticPreset::Success:
        return {0.3f, 0.6f, 0.12f};
    case HapticPreset::Warning:
        return {0.5f, 0.5f, 0.15f};
    case HapticPreset::Failure:
        return {0.8f, 0.4f, 0.25f};
    case HapticPreset::LightImpact:
        return {0.15f, 0.35f, 0.03f};
    case HapticPreset::MediumImpact:
        return {0.45f, 0.5f, 0.04f};
    case HapticPreset::HeavyImpact:
        return {0.9f, 0.7f, 0.06f};
    case HapticPreset::RigidImpact:
        return {0.2f, 1.0f, 0.025f};
    case HapticPreset::SoftImpact:
        return {0.6f, 0.1f, 0.06f};
    }
    // Reached only by a value outside the enum: no strength, no time.
    return {0, 0, 0};
}

} // namespace

DesktopHaptics::DesktopHaptics() {
    // Remembered so that the destructor shuts down only what was started here.
    _sdlReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_sdlReady) Log::Warning(std::string("[Haptics] no game controller support: ") + SDL_GetError());
}

DesktopHaptics::~DesktopHaptics() {
    // The controller has to be closed before its subsystem shuts down.
    if (_controller) SDL_GameControllerClose(Pad(_controller));
    if (_sdlReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopHaptics::HasController() const {
    return _controller && SDL_GameControllerGetAttached(Pad(_controller));
}

bool DesktopHaptics::Connect() {
    if (!_sdlReady) return false;
    if (HasController()) return true;
    if (_controller) {
        // Still open but detached: the old handle is released before another is looked for.
        SDL_GameControllerClose(Pad(_controller));
        _controller = nullptr;
    }
    if (Time::RealTimeD() < _nextLook) return false;
    // Set before the search, so a failed look counts too: after a miss at 5.0 s, calls return
    // false until 6.0 s.
    _nextLook = Time::RealTimeD() + 1.0;
    // Refreshes SDL's device state, so that a pad plugged in since the last look can be found.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if ((_controller = SDL_GameControllerOpen(i))) {
            const char* name = SDL_GameControllerName(Pad(_controller));
            Log::Info(std::string("[Haptics] rumbling ") + (name ? name : "a game controller"));
            return true;
        }
    }
    return false;
}

void DesktopHaptics::Rumble(float low, float high, float seconds) {
    if (!Connect()) return;
    // Scales 0..1 to the motor's 16-bit range: 0.25 gives 16383.75, rounded to 16384. Clamping
    // first keeps 1.5 at 65535 instead of wrapping.
    auto motor = [](float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 0xFFFF)); };
    // Whole milliseconds, at most ten seconds: 0.025 gives 25, and 12 gives 10000.
    Uint32 ms = static_cast<Uint32>(std::lround(std::clamp(seconds, 0.0f, 10.0f) * 1000.0f));
    SDL_GameControllerRumble(Pad(_controller), motor(low), motor(high), ms);
}

void DesktopHaptics::Play(HapticPreset preset) {
    auto r = PresetRumble(preset);
    Rumble(r.low, r.high, r.seconds);
}

void DesktopHaptics::PlayConstant(float amplitude, float frequency, float duration) {
    // Clamping lets NaN through, and rounding NaN to an integer gives no usable result. An
    // infinite amplitude times a zero share would also be NaN.
    if (!std::isfinite(amplitude) || !std::isfinite(frequency) || !std::isfinite(duration)) return;
    float f = std::clamp(frequency, 0.0f, 1.0f);
    // Frequency is the light motor's share: amplitude 0.8 at frequency 0.25 gives the heavy motor
    // 0.6 and the light one 0.2.
    Rumble(amplitude * (1.0f - f), amplitude * f, duration);
}

} // namespace engine
