// A window whose presents wait for no display (the offscreen driver, software renderers)
// paces itself: over two seconds of real time it draws no more than 60 frames a second.
#include "engine/core/Runtime.h"
#include "engine/platform/Display.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(FramePace, AnOffscreenWindowOnTheRealClockDrawsAtMost60FramesASecond) {
    engine::Runtime::SetClock(nullptr);
    engine::Runtime::Reset();
    engine::Display display;
    engine::DisplayOptions options;
    options.window = {.width = 156, .height = 336, .vsync = true, .hidden = true};
    ASSERT_TRUE(display.Start(options)) << "no offscreen OpenGL context (scripts/setup installs one)";
    EXPECT_FALSE(display.FollowsDisplay()) << "nothing waits for a display here";
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    int frames = 0;
    while (clock::now() - start < std::chrono::seconds(2)) {
        engine::Runtime::Frame();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    display.Stop();
    engine::Runtime::Reset();
    const double rate = frames / seconds;
    EXPECT_LE(rate, 62.0) << frames << " frames in " << seconds << " s";
    EXPECT_GE(rate, 30.0) << "the loop still runs";
}

TEST(FramePace, SoftwareRasterisersAreToldFromDisplayHardware) {
    EXPECT_TRUE(engine::Display::IsSoftwareRenderer(
        "4.5 (Core Profile) Mesa 22.3.6 / llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_FALSE(
        engine::Display::IsSoftwareRenderer("4.6 (Core Profile) Mesa 23.1 / AMD Radeon RX 6600 (radeonsi)"));
}
