#pragma once
// The size of the screen the game draws to, in pixels. The window keeps it current;
// headless runs keep the reference portrait size unless told otherwise.
namespace engine {

class Screen {
public:
    Screen() = delete;

    static constexpr int ReferenceWidth = 1248;
    static constexpr int ReferenceHeight = 2688;

    static int Width();
    static int Height();
    static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }
    // Sizes below one pixel are raised to one.
    static void SetSize(int width, int height);
};

} // namespace engine
