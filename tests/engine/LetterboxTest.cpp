// Whatever the window's shape, the game draws into the largest centred rectangle of its own
// portrait shape.
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

TEST(Letterbox, TheGameAreaKeepsThePortraitShapeCentredInAnyWindow) {
    struct Case {
        int w, h;
        engine::Viewport want;
    };
    for (const Case& c : std::vector<Case>{
             {1248, 2688, {0, 0, 1248, 2688}},  // the reference itself
             {540, 1163, {0, 0, 540, 1163}},    // the default desktop window
             {720, 720, {193, 0, 334, 720}},    // square: bars left and right
             {1920, 1080, {709, 0, 501, 1080}}, // landscape
             {1080, 2400, {0, 37, 1080, 2326}}, // a taller phone: bars above and below
             {1, 1, {0, 0, 1, 1}},
         }) {
        const engine::Viewport v = engine::Window::Letterbox(c.w, c.h);
        EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
    }
}
