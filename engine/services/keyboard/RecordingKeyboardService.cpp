/*
 * Each Open creates a visible input and keeps a shared handle to it, which the test ends by index,
 * counted from 0 in order of opening. The caller's handle points to the same object, so it sees
 * the new status and text.
 */
#include "engine/services/keyboard/RecordingKeyboardService.h"

#include <utility>

namespace engine {

RecordingKeyboardService::RecordingKeyboardService() { SetCurrent(this); }

RecordingKeyboardService::~RecordingKeyboardService() {
    if (&Current() == this) SetCurrent(nullptr);
}

std::shared_ptr<OnScreenKeyboard> RecordingKeyboardService::Open(const KeyboardSettings& settings) {
    _opened.push_back(std::make_shared<OnScreenKeyboard>(settings));
    return _opened.back();
}

void RecordingKeyboardService::Finish(size_t index, std::string text) {
    // An index that was never opened throws std::out_of_range.
    _opened.at(index)->End(KeyboardStatus::Done, std::move(text));
}

void RecordingKeyboardService::Cancel(size_t index) {
    auto& keyboard = *_opened.at(index);
    // End replaces the text, so the current one is passed back to keep it.
    keyboard.End(KeyboardStatus::Canceled, keyboard.Text());
}

void RecordingKeyboardService::LoseFocus(size_t index) {
    auto& keyboard = *_opened.at(index);
    keyboard.End(KeyboardStatus::LostFocus, keyboard.Text());
}

} // namespace engine
