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
    Runtime::SetPaused(!_focused || _minimized);
}

} // namespace engine
