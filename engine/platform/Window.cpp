/*
 * Runs an SDL window with an OpenGL context and turns SDL's events into Input, Screen and
 * lifecycle calls. Open starts video, settles a size, creates the window and then the context, and
 * computes the game's viewport; Close takes these down again. The viewport is shared state:
 * UpdateScreen stores it on opening, on size changes and on full screen toggles, and pointer
 * positions are measured from it. Text input follows what the UI wants at the start of each
 * PollEvents.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace engine {

namespace {

// The three ranges work by offset, so Key must list letters, digits and function keys in SDL's
// order without gaps: SDLK_c is two past SDLK_a and gives Key::A + 2. Other keys without a case
// become Key::Unknown, which is still passed on to Input.
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftCtrl;
    case SDLK_RCTRL:
        return Key::RightCtrl;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    default:
        return Key::Unknown;
    }
}

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // fingers are pointers of their own
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // Copied now, because the second attempt can overwrite SDL's error text and both are logged if
    // it fails.
    std::string first = SDL_GetError();
    // No display here: draw offscreen through EGL.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        Log::Info("[Window] no display (" + first + "); drawing offscreen");
        return true;
    }
    Log::Error("[Window] cannot start video: " + first + "; offscreen: " + SDL_GetError());
    return false;
}

} // namespace

// Keeps SDL's types out of the header. A null window means closed, and the other methods test for
// that.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WindowLifecycle lifecycle;
    // SDL's finger ids mapped to small pointer ids, from the first event of a touch until its
    // lift.
    std::map<SDL_FingerID, int> fingers;
    // True between a left press and its release; motion outside that is not sent to Input.
    bool mouseDown = false;
    // The state last requested from SDL, so PollEvents calls it just on a change.
    bool textInput = false;
    bool vsync = false;
    bool letterbox = true;
    Viewport viewport;

    // Works in drawable pixels, which can outnumber window units on a high-DPI display. Call it
    // after each change of size, or drawing and pointers use an old rectangle.
    void UpdateScreen() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        viewport = letterbox ? Window::Letterbox(w, h) : Viewport{0, 0, std::max(1, w), std::max(1, h)};
        Screen::SetSize(viewport.width, viewport.height);
    }

    // Window coordinates (top-down) to pixels of the game's area, y up.
    Vector2 ToPixels(float x, float y) const {
        // Scales window units to drawable pixels, flips y, then subtracts the viewport's corner.
        // With a 600 x 800 window, a 1200 x 1600 drawable and a viewport at (228, 0), the point
        // (300, 100) becomes (372, 1400). Nothing is clamped, so points in the side bars fall
        // outside the game's area, even below zero.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        float sx = static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
        float sy = static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
        return {x * sx - static_cast<float>(viewport.x),
                static_cast<float>(dh) - y * sy - static_cast<float>(viewport.y)};
    }

    // Ids start at 1 because the mouse is pointer 0. With 1 and 3 held, the next finger gets 2.
    int FingerId(SDL_FingerID finger) {
        auto it = fingers.find(finger);
        if (it != fingers.end()) return it->second;
        // The smallest free id, so a lifted finger's id is used again.
        int id = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; }))
            ++id;
        fingers[finger] = id;
        return id;
    }
};

Window::Window() : _impl(std::make_unique<Impl>()) {}

// The SDL handles are raw pointers, which destroying Impl would not release.
Window::~Window() { Close(); }

bool Window::IsOpen() const { return _impl->window != nullptr; }

bool Window::ParseSize(std::string_view text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view s, int& out) {
        // The number must fill its whole part, so "540x1163px" and "3x4x5" are refused, the latter
        // because its second part is "4x5".
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size() && out >= 1 && out <= MAX_SIDE;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    // Limits the area as well as the sides. The outputs are written after this last test, so
    // refused text leaves the caller's values alone.
    if (static_cast<long>(w) * h > MAX_PIXELS) return false;
    width = w;
    height = h;
    return true;
}

void Window::FitToDisplay(int displayWidth, int displayHeight, int& width, int& height) {
    double maxH = std::max(1, displayHeight) * 0.9, maxW = std::max(1, displayWidth) * 0.9;
    // The tighter side decides. On a 1920 x 1080 display that is the height: 972 / 2688 gives a
    // scale of about 0.3616 and a width of 451.
    double scale = std::min(maxH / Screen::ReferenceHeight, maxW / Screen::ReferenceWidth);
    width = std::max(1, static_cast<int>(std::floor(Screen::ReferenceWidth * scale)));
    height = std::max(1, static_cast<int>(std::floor(Screen::ReferenceHeight * scale)));
}

Viewport Window::Letterbox(int drawableWidth, int drawableHeight) {
    const int w = std::max(1, drawableWidth), h = std::max(1, drawableHeight);
    const double ratio = static_cast<double>(Screen::ReferenceWidth) / Screen::ReferenceHeight;
    Viewport v;
    // Each side is computed from the other and cut to what is there, so the side that is too long
    // fills the drawable. For 1000 x 3000 the width 1393 is cut to 1000, the height becomes 2154,
    // and y is 423.
    v.width = std::clamp(static_cast<int>(std::lround(h * ratio)), 1, w);
    v.height = std::clamp(static_cast<int>(std::lround(w / ratio)), 1, h);
    // Integer division puts an odd spare pixel on the right or at the top.
    v.x = (w - v.width) / 2;
    v.y = (h - v.height) / 2;
    return v;
}

bool Window::Open(const WindowOptions& options) {
    // An open window is kept as it is and the new options are ignored.
    if (IsOpen()) return true;
    if (!InitVideo()) return false;
    Impl& s = *_impl;
    s.letterbox = options.letterbox;

    int width = options.width, height = options.height;
    // Tested after InitVideo, since the driver is not known earlier. One missing side is enough
    // for both to be replaced.
    if ((width <= 0 || height <= 0) && VideoDriver() == "offscreen") {
        // Its display size is made up; half the reference size makes a readable picture.
        width = Screen::ReferenceWidth / 2;
        height = Screen::ReferenceHeight / 2;
    } else if (width <= 0 || height <= 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = 1280, mode.h = 800;
        FitToDisplay(mode.w, mode.h, width, height);
    }

    // SDL reads these attributes when it creates the window and context, so they come first. The
    // reset drops values left by earlier use.
    SDL_GL_ResetAttributes();
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // High-DPI drawables are why window units and pixels are converted in ToPixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (!s.window) {
        Log::Error(std::string("[Window] cannot create the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        // Logged before the clean-up, which could replace the error text and shut down the driver
        // named here.
        Log::Error(std::string("[Window] cannot create an OpenGL ") + (options.gles ? "ES 3.0" : "3.3 core") +
                   " context on the " + SDL_GetCurrentVideoDriver() + " driver: " + SDL_GetError());
        SDL_DestroyWindow(s.window);
        // Back to null, so IsOpen reports false and Open can be tried again.
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The swap interval set below applies to the current context.
    SDL_GL_MakeCurrent(s.window, s.context);
    s.vsync = false;
    if (options.vsync) {
        // Tries -1, adaptive vsync, where a late frame is shown at once; plain vsync is tried if
        // that is refused.
        s.vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        // Nothing waits on the offscreen driver whatever interval it takes.
        if (VideoDriver() == "offscreen") s.vsync = false;
        if (!s.vsync) Log::Debug("[Window] no vsync on this driver");
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // SDL starts with text input on; it stays off until a field takes typed text.
    SDL_StopTextInput();
    s.textInput = false;
    // Needs the finished window, and gives Screen its size before the first frame.
    s.UpdateScreen();
    return true;
}

void Window::Close() {
    Impl& s = *_impl;
    if (!s.window) return;
    // The context goes before the window it was made for. A second Close returns above.
    if (s.context) SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    // Lift events for these touches will not arrive, and their ids would stay taken after
    // reopening.
    s.fingers.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() {
    if (IsOpen()) SDL_GL_MakeCurrent(_impl->window, _impl->context);
}

void Window::Present() {
    if (IsOpen()) SDL_GL_SwapWindow(_impl->window);
}

bool Window::IsFullscreen() const {
    // SDL's desktop full screen flag includes the plain full screen bit, so either mode counts.
    return IsOpen() && (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
    if (!IsOpen()) return;
    if (SDL_SetWindowFullscreen(_impl->window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("[Window] cannot change full screen: ") + SDL_GetError());
    // Done at once, so a frame drawn before the size event is polled already has the right
    // viewport.
    _impl->UpdateScreen();
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    if (IsOpen()) SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    if (IsOpen()) SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return h;
}

// Zero-sized before the first Open; after Close it keeps the last rectangle.
Viewport Window::GameViewport() const { return _impl->viewport; }

bool Window::HasVsync() const { return IsOpen() && _impl->vsync; }

bool Window::IsTextInputOn() const { return IsOpen() && SDL_IsTextInputActive() == SDL_TRUE; }

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null while video is not running; that becomes an empty string.
    return d ? d : "";
}

void Window::PollEvents() {
    Impl& s = *_impl;
    if (!s.window) return;
    // Before draining, so the keys typed since the field took focus already arrive as text.
    bool wantsText = Input::WantsText();
    if (wantsText != s.textInput) {
        if (wantsText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        s.textInput = wantsText;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // Closing the last window makes SDL send both a close event and this one, so a quit
            // may be requested twice.
            s.lifecycle.Apply(WindowEvent::CloseRequested);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                s.lifecycle.Apply(WindowEvent::CloseRequested);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                s.lifecycle.Apply(WindowEvent::FocusLost);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                s.lifecycle.Apply(WindowEvent::FocusGained);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                s.lifecycle.Apply(WindowEvent::Minimized);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                s.lifecycle.Apply(WindowEvent::Restored);
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                // Hiding shares the minimised flag, so either a show or a restore ends the pause.
                s.lifecycle.Apply(WindowEvent::Minimized);
                break;
            case SDL_WINDOWEVENT_SHOWN:
                s.lifecycle.Apply(WindowEvent::Restored);
                break;
            // SDL sends this for changes made by the program as well as by the user.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                s.UpdateScreen();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes from touches are skipped, or one finger would also act
            // as pointer 0.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            s.mouseDown = true;
            Input::PointerDown(0, s.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !s.mouseDown) break;
            Input::PointerMove(0, s.ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a recorded press is dropped, so Input gets no stray pointer up.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !s.mouseDown)
                break;
            s.mouseDown = false;
            Input::PointerUp(0, s.ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions run from 0 to 1 across the window, while ToPixels expects window
            // units.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(s.window, &ww, &wh);
            Vector2 p =
                s.ToPixels(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            int id = s.FingerId(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                Input::PointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                Input::PointerMove(id, p);
            else {
                Input::PointerUp(id, p);
                // Erased after the lift is reported, which frees the id for the next touch.
                s.fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat would look like new presses. Held keys still repeat in text fields
            // through SDL_TEXTINPUT.
            if (e.key.repeat) break;
            // Input receives F11 as well.
            if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            Input::KeyDown(MapKey(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            Input::KeyUp(MapKey(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            Input::SubmitText(e.text.text);
            break;
        default:
            break;
        }
    }
}

} // namespace engine
