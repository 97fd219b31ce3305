#pragma once
#include "engine/input/Key.h"

#include <string_view>

namespace engine {

// Keyboard input while the object is selected: typed text (UTF-8) and the keys that
// edit it (Backspace, Enter, Escape, Left, Right).
class IKeyboardHandler {
public:
    virtual ~IKeyboardHandler() = default;
    virtual void OnTextInput(std::string_view text) = 0;
    virtual void OnKey(Key key) = 0;
    // Whether it takes text now (an input field only while it has focus).
    virtual bool WantsText() const { return true; }
};

} // namespace engine
