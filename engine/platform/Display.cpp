/*
 * Draws each frame and shows it, either through a window with the GL renderer or through a
 * NullBackend that has no window. Start chooses between the two and, when there is a window,
 * registers a render-phase hook that draws, takes a screenshot if one is due, presents and then
 * paces the loop. The hook and the event pump keep raw pointers to this object and its window, so
 * Stop removes both before the window goes.
 */
#include "engine/platform/Display.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"

#include <chrono>
#include <thread>

namespace engine {

Display::Display() : _backend(std::make_unique<NullBackend>()) {}

Display::~Display() { Stop(); }

std::optional<std::string> Display::TakeOptions(std::vector<std::string>& args, DisplayOptions& out) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A following argument that starts with "--" counts as the next option, so "--screenshot
        // --fullscreen" reports a missing file name.
        bool hasValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
        if (a == "--size") {
            if (!hasValue || !Window::ParseSize(args[i + 1], out.window.width, out.window.height))
                return "--size needs WIDTHxHEIGHT in pixels, for example 540x1163, at most " +
                       std::to_string(Window::MAX_SIDE) + " a side and " +
                       std::to_string(Window::MAX_PIXELS) + " pixels in all";
            ++i;
        } else if (a == "--fullscreen") {
            out.window.fullscreen = true;
        } else if (a == "--screenshot") {
            if (!hasValue) return "--screenshot needs a file name";
            out.screenshotPath = args[++i];
        } else {
            rest.push_back(a);
        }
    }
    // Replaced only on success: after an error `args` is untouched, though `out` may already hold
    // the options read before it.
    args = std::move(rest);
    return std::nullopt;
}

bool Display::Start(const DisplayOptions& options) {
    Stop();
    _options = options;
    _screenshotDone = false;
    _screenshotFailed = false;
    if (options.headless) {
        _backend = std::make_unique<NullBackend>();
        if (options.window.width > 0 && options.window.height > 0)
            Screen::SetSize(options.window.width, options.window.height);
        if (!options.screenshotPath.empty()) {
            Log::Error("[Display] --screenshot needs the renderer; a headless run draws nothing");
            _screenshotFailed = true;
        }
        _started = true;
        return true;
    }

    _window = std::make_unique<Window>();
    if (!_window->Open(options.window)) {
        _window.reset();
        return false;
    }
    auto gl = std::make_unique<GlBackend>();
    if (!gl->Init()) {
        _window.reset();
        return false;
    }
    // A software renderer counts as having no vsync even when the window reports it, so Pace does
    // the waiting instead.
    _vsync = _window->HasVsync() && !IsSoftwareRenderer(gl->Describe());
    Log::Info("[Display] " + std::to_string(_window->DrawableWidth()) + "x" +
              std::to_string(_window->DrawableHeight()) + " on " + _window->VideoDriver() + ", " +
              gl->Describe() + (_vsync ? ", vsync" : ", paced at 60 frames a second"));
    _backend = std::move(gl);
    // Zero makes the first Pace start its schedule from the current time.
    _nextFrame = 0.0;

    Window* window = _window.get();
    const bool offscreen = window->VideoDriver() == "offscreen";
    Input::SetEventPump([window] { window->PollEvents(); });
    _hooks.push_back(Runtime::AddHook(FramePhase::Render, [this, offscreen] {
        RenderFrame();
        // With a negative frame the capture waits for the frame in which quitting was requested;
        // otherwise the frame count must match exactly.
        bool due = _options.screenshotFrame < 0
                       ? Runtime::QuitRequested()
                       : static_cast<long>(Time::FrameCount()) == _options.screenshotFrame;
        // Read back before Present, because the back buffer's contents are undefined after a swap.
        if (due) Screenshot();
        _window->Present();
        // Nothing paces the offscreen driver: without a wait its queued frames (and every
        // buffer they use) pile up, hundreds of megabytes a minute.
        if (offscreen) _backend->Finish();
        Pace();
    }));
    _started = true;
    return true;
}

void Display::Stop() {
    if (!_started) return;
    _started = false;
    if (_window && !_screenshotDone && !_options.screenshotPath.empty()) {
        // The frame asked for never came (fewer frames ran): show what there is now.
        RenderFrame();
        Screenshot();
    }
    for (int id : _hooks)
        Runtime::RemoveHook(id);
    _hooks.clear();
    if (_window) Input::SetEventPump(nullptr);
    // The renderer is replaced while its window still exists, and `_backend` is never left null,
    // as Backend() dereferences it.
    _backend = std::make_unique<NullBackend>();
    _window.reset();
}

bool Display::IsSoftwareRenderer(const std::string& description) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (description.find(name) != std::string::npos) return true;
    return false;
}

void Display::Pace() {
    // A virtual clock (tests, --fixed-dt) sets its own pace: frames there run flat out.
    if (_vsync || dynamic_cast<VirtualClock*>(&Runtime::Clock())) return;
    using namespace std::chrono;
    const double now = duration<double>(steady_clock::now().time_since_epoch()).count();
    // After a stall (a pause, a slow frame) start counting again rather than rushing to catch up.
    if (_nextFrame <= 0.0 || now - _nextFrame > FramePeriod) _nextFrame = now;
    // Counting from the last slot, not from now, keeps sleep errors from adding up. With the last
    // slot at 1.000 s and now at 1.005 s, the next slot is 1.0167 s and the sleep about 11.7 ms.
    // At 1.030 s the stall check above moves the slot to 1.030 s first, giving 1.0467 s.
    _nextFrame += FramePeriod;
    std::this_thread::sleep_until(
        steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(_nextFrame))));
}

void Display::RenderFrame() {
    if (!_window) return;
    const Viewport view = _window->GameViewport();
    _backend->BeginFrame(_window->DrawableWidth(), _window->DrawableHeight(), view.x, view.y, view.width,
                         view.height);
    int w = view.width, h = view.height;
    Camera* camera = Camera::Main();
    if (!camera) {
        // Without a main camera the game area is still painted and the UI still drawn on top; only
        // the statistics drop to zero.
        _backend->DrawEmpty(w, h, Color::Black);
        _stats = {};
    } else {
        _list.Begin(*camera, w, h);
        _list.CollectWorld();
        _list.Finish();
        _backend->Draw(_list);
        _stats = {_list.DrawCalls(), _list.Drawn(), _list.Culled()};
    }
    _backend->DrawUi();
}

Image Display::Capture() {
    if (!_window) return {};
    return _backend->ReadPixels(_window->DrawableWidth(), _window->DrawableHeight());
}

void Display::Screenshot() {
    if (_screenshotDone || _options.screenshotPath.empty()) return;
    // Set before the write, so a failed write is not tried again by a later frame or by Stop.
    _screenshotDone = true;
    Image image = Capture();
    if (image.WritePng(_options.screenshotPath))
        Log::Info("[Display] screenshot of frame " + std::to_string(Time::FrameCount()) + " written to " +
                  _options.screenshotPath);
    else
        _screenshotFailed = true;
}

} // namespace engine
