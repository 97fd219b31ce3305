#pragma once
// What the player sees: the window with the OpenGL renderer, or nothing at all for
// headless runs (a null renderer, no window). It polls the window in the frame's event
// phase, draws the main camera's view and then the UI's canvases in the render phase, and
// writes the screenshot.
#include "engine/platform/Window.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DisplayOptions {
    bool headless = false;
    WindowOptions window;
    std::string screenshotPath; // empty: none
    long screenshotFrame = -1;  // the frame to capture; -1: the last one drawn
};

struct RenderStats {
    int drawCalls = 0;
    int drawn = 0;  // objects and dynamic pieces that reached the GPU
    int culled = 0; // left out by the view
};

class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Takes --size WxH, --fullscreen and --screenshot FILE out of `args`, leaving the rest;
    // an error message for a malformed value.
    static std::optional<std::string> TakeOptions(std::vector<std::string>& args, DisplayOptions& out);

    // Opens the window and its renderer (not when headless) and installs the frame hooks.
    // False, with the reason logged, when the window or renderer cannot be made.
    bool Start(const DisplayOptions& options);
    // Writes a screenshot still due, removes the hooks, closes the window.
    void Stop();

    bool IsHeadless() const { return _options.headless; }
    Window* GetWindow() { return _window.get(); }
    RenderBackend& Backend() { return *_backend; }
    const RenderStats& LastStats() const { return _stats; }

    // Draws the main camera's view and the canvases now, into the window (used by the render phase).
    void RenderFrame();
    // The frame just drawn; empty when headless.
    Image Capture();
    // Whether frames follow the display's refresh; without it a window on the real clock
    // waits out the rest of each sixtieth of a second itself.
    bool FollowsDisplay() const { return _vsync; }

    static constexpr double FramePeriod = 1.0 / 60.0;
    // Names the software rasterisers, whose presents never wait for a display.
    static bool IsSoftwareRenderer(const std::string& description);

private:
    void Screenshot();
    // Sleeps until the next frame's slot, when nothing else paces the loop.
    void Pace();

    DisplayOptions _options;
    std::unique_ptr<Window> _window;
    std::unique_ptr<RenderBackend> _backend;
    DrawList _list;
    RenderStats _stats;
    std::vector<int> _hooks;
    bool _screenshotDone = false;
    bool _started = false;
    bool _vsync = false;
    double _nextFrame = 0.0;
};

} // namespace engine
