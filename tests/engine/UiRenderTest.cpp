/*
 * Draws the interface into a software image and checks single pixels, and drives a whole test
 * screen with scripted taps and swipes. The fixture fixes the screen at 624 x 1344, so canvas
 * units are halved to get pixels, and pixel rows count from the bottom like canvas y. Shot draws
 * the state as it stands without stepping, so a test steps the harness after building or changing
 * widgets and before taking a picture. The pictures saved as PNG files are for looking at; the
 * checks read the image in memory.
 */
#include "support/UiPixelBounds.h"
#include "UiTestScreen.h"
#include "UiTestSupport.h"

#include "engine/ui/Mask.h"
#include "engine/ui/SoftwareUiRenderer.h"
#include "engine/ui/Text.h"

#include <filesystem>

using namespace engine;

namespace {

// Compares red, green and blue but not alpha. The default tolerance leaves room for rounding and
// blending.
bool Near(const Color& a, const Color& b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// All three channels must be high, so a saturated colour such as the blue accent does not count as
// bright.
bool Bright(const Color& c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; }

using test_support::PixelBounds;

std::string ScreenshotPath(const std::string& name) {
    return (std::filesystem::path(::testing::TempDir()) / name).string();
}

} // namespace

class UiRender : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(624, 1344); // half the reference size: scale 0.5
        // The canvas takes over the new screen size in this step, before a test places anything.
        h.Step();
    }
    SoftwareUiRenderer Shot() {
        SoftwareUiRenderer r(624, 1344);
        // Whatever no widget covers is black in the picture, which the mask test relies on outside
        // its window.
        r.Clear(Color::Black);
        UiSystem::Draw(r);
        return r;
    }
};

TEST_F(UiRender, PanelWithTextShowsGlyphPixelsWhereTheTextIs) {
    const Color panel{0.10f, 0.11f, 0.15f, 1.0f};
    UiFactory::CreatePanel(root, "Panel", panel);
    Text* text = UiFactory::CreateText(root, "Title", "HELLO", 200.0f);
    UiTestScreen::Place(text->GetGameObject(), {100, 1200}, {1048, 300});
    text->SetAlignment(TextAnchor::MiddleCenter);
    h.Step();
    SoftwareUiRenderer shot = Shot();
    shot.SavePng(ScreenshotPath("ui_panel_text.png"));

    Rect glyphs = PixelBounds(text);
    // Guards the checks below: with tiny bounds the share of bright pixels would prove nothing.
    ASSERT_GT(glyphs.width, 200.0f);
    int inside = 0, strayOutside = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            Color c = shot.Pixel(x, y);
            // Tests the pixel's centre, so a pixel on the border belongs to the side that holds
            // its middle.
            bool in = glyphs.Contains({x + 0.5f, y + 0.5f});
            if (in && Bright(c)) ++inside;
            if (!in && Bright(c)) ++strayOutside;
        }
    // Glyphs leave much of their box empty, so 15 percent is enough to show that text was drawn
    // without tying the test to exact shapes.
    EXPECT_GT(inside, glyphs.width * glyphs.height * 0.15f);
    EXPECT_EQ(strayOutside, 0);
    // Away from the rounded corners the panel is its own colour.
    EXPECT_TRUE(Near(shot.Pixel(300, 300), panel));
    // Between the H's two stems the panel shows through.
    EXPECT_FALSE(Bright(
        shot.Pixel(static_cast<int>(glyphs.x + glyphs.width * 0.04f), static_cast<int>(glyphs.y + 4))));
}

TEST_F(UiRender, MaskClipsItsChildren) {
    UiImage* window = Box(root, "Window", {200, 400, 400, 400}); // canvas units: pixels 100..300, 200..400
    window->SetColor(Color::Black);
    // The window's own graphic is hidden, so white inside it can come only from the child.
    window->GetGameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    // The child is far larger than the window, so without clipping the pixels checked outside
    // would be white too.
    Box(window->GetGameObject(), "Wide", {0, 0, 1248, 2688})->SetColor(Color::White);
    h.Step();
    SoftwareUiRenderer shot = Shot();
    EXPECT_TRUE(Bright(shot.Pixel(150, 250)));
    // The first pixel inside the lower-left corner; x = 99 in the next check is its neighbour just
    // outside.
    EXPECT_TRUE(Bright(shot.Pixel(100, 200)));
    EXPECT_TRUE(Near(shot.Pixel(99, 250), Color::Black));
    EXPECT_TRUE(Near(shot.Pixel(301, 250), Color::Black));
    EXPECT_TRUE(Near(shot.Pixel(150, 401), Color::Black));
}

// The steps run in order on one screen, and later checks build on earlier taps: the last picture
// needs the toggle switched off, and the click count must still be 1 after all the other gestures.
TEST_F(UiRender, TestScreenRendersAndAnswersScriptedPointers) {
    UiTestScreen screen;
    screen.Build(root);
    h.Step();
    SoftwareUiRenderer before = Shot();
    ASSERT_TRUE(before.SavePng(ScreenshotPath("ui_test_screen.png")));

    // Screen pixels are half the canvas units; the lower-left of each widget is placed
    // in canvas units above.
    auto at = [](float x, float y) { return glm::vec2(x * 0.5f, y * 0.5f); };
    Color accent = before.Pixel(static_cast<int>(at(420, 2280).x), static_cast<int>(at(420, 2280).y));
    EXPECT_TRUE(Near(accent, Color{0.24f, 0.52f, 0.96f, 1.0f}, 0.06f));
    // The same pixel is read again at the end, where it must show the box's colour once the mark
    // is gone.
    glm::vec2 check = at(191, 2044); // on the stroke of the check mark
    EXPECT_FALSE(Near(before.Pixel(static_cast<int>(check.x), static_cast<int>(check.y)),
                      Color{0.95f, 0.96f, 0.98f, 1.0f}));

    Tap(at(624, 2280));
    EXPECT_EQ(screen.clicks, 1);
    Tap(at(198, 2060));
    // The toggle starts switched on, so one tap turns it off.
    EXPECT_FALSE(screen.toggle->IsOn());
    Swipe(at(400, 1900), at(1098, 1900));
    EXPECT_EQ(screen.slider->Value(), 10.0f);

    Tap(at(600, 1730));
    ASSERT_TRUE(screen.dropdown->IsExpanded());
    // The list is read only after the tap has opened it. Its corners are already in screen pixels,
    // so the tap point is not passed through at.
    glm::vec3 item = RectTransform::Of(screen.dropdown->List()->Child(2))->WorldCorners()[0];
    Tap({item.x + 40, item.y + 20});
    EXPECT_EQ(screen.dropdown->Value(), 2);

    // The tap gives the field the focus, which it needs before the text is sent to it.
    Tap(at(600, 1530));
    EventSystem::SubmitText("1248");
    h.Step();
    EXPECT_EQ(screen.input->GetText(), "1248");
    Tap(at(1200, 60)); // empty panel: the field loses focus
    EXPECT_FALSE(screen.input->IsFocused());

    float top = screen.list->VerticalNormalizedPosition();
    // Dragging the content upwards scrolls towards the end of the list, so the normalized position
    // falls.
    Swipe(at(600, 400), at(600, 900));
    EXPECT_LT(screen.list->VerticalNormalizedPosition(), top);
    // None of the later taps and swipes may have reached the button.
    EXPECT_EQ(screen.clicks, 1);

    h.Step();
    SoftwareUiRenderer after = Shot();
    after.SavePng(ScreenshotPath("ui_test_screen_after.png"));
    // The check mark is gone from the toggle's box.
    EXPECT_TRUE(Near(after.Pixel(static_cast<int>(check.x), static_cast<int>(check.y)),
                     Color{0.95f, 0.96f, 0.98f, 1.0f}));
}
