#pragma once
// The desktop window with its OpenGL context: portrait, sized to fit the display unless
// told, resizable, vsync on. Whatever its shape, the game draws into the largest portrait
// rectangle of the reference shape centred in it (letterboxed); the screen size and the
// pointers are that rectangle's. Its events feed Input (the left mouse button is pointer 0,
// fingers are 1 and up), the screen size, and the application's pause, resume and quit.
// F11 toggles full screen. Typed text goes to the UI's event system, with text input (and
// an on-screen keyboard where there is one) on only while the UI wants it. Without a
// display, SDL's offscreen driver (EGL) stands in.
#include "engine/platform/WindowLifecycle.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct WindowOptions {
    int width = 0; // 0 x 0: fit the display
    int height = 0;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
    bool gles = false;     // an OpenGL ES 3.0 context instead of desktop 3.3 core
    bool letterbox = true; // false: the game's area is the whole drawable, whatever its shape
    std::string title = "Holvane";
};

// A rectangle of the window's drawable, in pixels from its lower left corner.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False, with the reason logged, when no window or context can be made.
    bool Open(const WindowOptions& options);
    void Close();
    bool IsOpen() const;

    // Drains the window's events into Input, Screen and the runtime.
    void PollEvents();
    void Present();
    void ToggleFullscreen();
    bool IsFullscreen() const;
    void MakeCurrent();

    int DrawableWidth() const;
    int DrawableHeight() const;
    // Where the game draws inside the drawable.
    Viewport GameViewport() const;
    // Whether presenting waits for the display: a swap interval was taken by a driver that
    // has a display to wait for (the offscreen one has none).
    bool HasVsync() const;
    std::string VideoDriver() const;
    // Whether typed text is being taken, as the UI asked at the last poll.
    bool IsTextInputOn() const;

    // "540x1163": true with both sides at least 1.
    static bool ParseSize(std::string_view text, int& width, int& height);
    // The largest 1248:2688 portrait size within 90% of the display's height and width.
    static void FitToDisplay(int displayWidth, int displayHeight, int& width, int& height);
    // The largest 1248:2688 rectangle centred in a drawable of that size.
    static Viewport Letterbox(int drawableWidth, int drawableHeight);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
