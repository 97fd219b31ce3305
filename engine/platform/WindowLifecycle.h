#pragma once
// What the window's events mean to the application: closing quits; being minimised or hidden
// sends it to the background (a pause), and being shown again resumes it; the focus alone
// changes nothing. Nothing is resumed at start-up.
namespace engine {

enum class WindowEvent { CloseRequested, FocusLost, FocusGained, Minimized, Restored };

class WindowLifecycle {
public:
    void Apply(WindowEvent event);
    bool Focused() const { return _focused; }
    bool Minimized() const { return _minimized; }

private:
    bool _focused = true;
    bool _minimized = false;
};

} // namespace engine
