#pragma once
// Haptics on the desktop: rumbles the first connected game controller; without one, nothing.
#include "engine/services/haptics/IHaptics.h"

namespace engine {

class DesktopHaptics final : public IHaptics {
public:
    DesktopHaptics();
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    void Play(HapticPreset preset) override;
    void PlayConstant(float amplitude, float frequency, float duration) override;
    bool HasController() const;

private:
    // Opens a controller if none is open; looks again at most once a second.
    bool Connect();
    void Rumble(float low, float high, float seconds);

    void* _controller = nullptr; // SDL_GameController
    bool _sdlReady = false;
    double _nextLook = 0.0;
};

} // namespace engine
