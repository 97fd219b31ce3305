#pragma once
// One input on the platform's on-screen keyboard: visible until the user completes it,
// cancels it or leaves it. The service that opened it reports how it ended.
#include <string>

namespace engine {

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    Social,
    Search,
    DecimalPad
};

enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

struct KeyboardSettings {
    std::string text;
    KeyboardType type = KeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string placeholder;
    int characterLimit = 0; // 0: no limit
};

class OnScreenKeyboard {
public:
    explicit OnScreenKeyboard(KeyboardSettings settings);

    const KeyboardSettings& Settings() const { return _settings; }
    bool Active() const { return _status == KeyboardStatus::Visible; }
    KeyboardStatus Status() const { return _status; }
    // What the field holds: the initial text until the user changes it.
    const std::string& Text() const { return _text; }

    // For the service: the input ends with `status` (anything but Visible) and `text`.
    // Only the first end counts.
    void End(KeyboardStatus status, std::string text);

private:
    KeyboardSettings _settings;
    KeyboardStatus _status = KeyboardStatus::Visible;
    std::string _text;
};

} // namespace engine
