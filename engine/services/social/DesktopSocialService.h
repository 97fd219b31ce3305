#pragma once
// The social stand-in of the desktop build: it starts at once, never covers the game, and
// logs the activation event.
#include "engine/services/social/ISocialService.h"

namespace engine {

class DesktopSocialService final : public ISocialService {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete, HideHandler onHide) override;
    void ActivateApp() override;

private:
    bool _initialized = false;
};

} // namespace engine
