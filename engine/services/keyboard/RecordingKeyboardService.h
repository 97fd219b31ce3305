#pragma once
// A test fake of the on-screen keyboard: installs itself while it lives, keeps every
// keyboard it opened (in order) and ends them when the test says so.
#include "engine/services/keyboard/IKeyboardService.h"

#include <string>
#include <vector>

namespace engine {

class RecordingKeyboardService final : public IKeyboardService {
public:
    RecordingKeyboardService();
    ~RecordingKeyboardService() override;
    RecordingKeyboardService(const RecordingKeyboardService&) = delete;
    RecordingKeyboardService& operator=(const RecordingKeyboardService&) = delete;

    std::shared_ptr<OnScreenKeyboard> Open(const KeyboardSettings& settings) override;

    const std::vector<std::shared_ptr<OnScreenKeyboard>>& Opened() const { return _opened; }
    // The user completes keyboard `index` with `text`, cancels it, or taps elsewhere.
    void Finish(size_t index, std::string text);
    void Cancel(size_t index);
    void LoseFocus(size_t index);

private:
    std::vector<std::shared_ptr<OnScreenKeyboard>> _opened;
};

} // namespace engine
