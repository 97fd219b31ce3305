#pragma once
// The desktop has a real keyboard and no on-screen one: every request answers none.
#include "engine/services/keyboard/IKeyboardService.h"

namespace engine {

class DesktopKeyboardService final : public IKeyboardService {
public:
    std::shared_ptr<OnScreenKeyboard> Open(const KeyboardSettings& settings) override;
};

} // namespace engine
