/*
 * Holds one input's state, which the first accepted End fixes for good.
 */
#include "engine/services/keyboard/OnScreenKeyboard.h"

#include <utility>

namespace engine {

// The text is copied from the member because the parameter has been moved from by then; this needs
// _settings declared before _text.
OnScreenKeyboard::OnScreenKeyboard(KeyboardSettings settings)
    : _settings(std::move(settings)), _text(_settings.text) {}

void OnScreenKeyboard::End(KeyboardStatus status, std::string text) {
    if (!Active() || status == KeyboardStatus::Visible) return;
    _status = status;
    _text = std::move(text);
}

} // namespace engine
