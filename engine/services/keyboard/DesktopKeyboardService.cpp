/*
 * Ignores the settings and returns null, so callers must check the result.
 */
#include "engine/services/keyboard/DesktopKeyboardService.h"

namespace engine {

std::shared_ptr<OnScreenKeyboard> DesktopKeyboardService::Open(const KeyboardSettings& /*settings*/) {
    return nullptr;
}

} // namespace engine
