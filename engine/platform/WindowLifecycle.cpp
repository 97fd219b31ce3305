#include "engine/platform/WindowLifecycle.h"

#include "engine/core/Runtime.h"

namespace engine {

void WindowLifecycle::Apply(WindowEvent event) {
    switch (event) {
    case WindowEvent::CloseRequested:
        Runtime::RequestQuit();
        return;
    case WindowEvent::FocusLost:
        _focused = false;
        break;
    case WindowEvent::FocusGained:
        _focused = true;
        break;
    case WindowEvent::Minimized:
        _minimized = true;
        break;
    case WindowEvent::Restored:
        _minimized = false;
        break;
    }
    // On a desktop the game stays in the foreground while another window has the focus, as
    // a phone app does under a notification shade: only going out of sight pauses it.
    Runtime::SetPaused(_minimized);
}

} // namespace engine
