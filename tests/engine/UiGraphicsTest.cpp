/*
 * Checks the geometry and pixels the UI draws: fill and slice meshes, text measuring and layout,
 * rich-text tags, and sprites made from vector descriptions or PNG data. Meshes are reduced to an
 * area and a centroid, glyphs to their pen positions, and sprites to single bytes of their
 * textures, so the expected values can be computed by hand. Tests of images and text components
 * run on the canvas of the UiGraphics fixture, while the font, layout and parser tests call those
 * classes directly. Many are tables of cases that name the failing row in their message.
 * Coordinates and texture rows count upwards from the bottom.
 */
#include "UiTestSupport.h"

#include "engine/TempStore.h"

#include "engine/core/Log.h"
#include "engine/render/UiTexture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSprite.h"

#include <algorithm>
#include <cmath>
#include <stb_image_write.h>

using namespace engine;

namespace {

// Adds up the triangles' areas and weights each triangle's centre by its area. For (0,0), (100,0),
// (0,100) that is 5000 with the centroid near (33.3, 33.3). The absolute value makes the winding
// irrelevant, but overlapping triangles count twice. An empty mesh returns 0 and leaves the
// centroid at the origin, without dividing by zero.
float Area(const UiMesh& m, glm::vec2& centroid) {
    float total = 0.0f;
    centroid = {0.0f, 0.0f};
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec2 a{m.vertices[m.indices[i]].position}, b{m.vertices[m.indices[i + 1]].position},
            c{m.vertices[m.indices[i + 2]].position};
        float area = std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        total += area;
        centroid += area * (a + b + c) / 3.0f;
    }
    if (total > 0.0f) centroid /= total;
    return total;
}

// Offsets within a thousandth count as zero, so rounding in a centroid that should be centred does
// not turn into a side.
int Sign(float v) { return v > 1e-3f ? 1 : v < -1e-3f ? -1 : 0; }

// Pixels are four bytes each with alpha last, row after row from y = 0. In a texture 64 wide, (2,
// 2) is byte (2 * 64 + 2) * 4 + 3 = 523. Coordinates are not checked against the texture's size.
uint8_t Alpha(const UiSprite& s, int x, int y) {
    const UiTexture* t = s.Texture();
    return t->Pixels()[(static_cast<size_t>(y) * t->Width() + x) * 4 + 3];
}

} // namespace

class UiGraphics : public UiTest {
protected:
    // Leaves method, origin, direction and amount to the test. Each call adds another image under
    // root, and earlier ones stay there.
    UiImage* Filled(glm::vec2 size) {
        UiImage* image = Box(root, "fill", {0, 0, size.x, size.y});
        image->SetType(UiImage::Type::Filled);
        return image;
    }
};

TEST_F(UiGraphics, FillAmountIsClamped) {
    UiImage* image = Filled({100, 100});
    // NaN needs a rule of its own: comparisons with it are false, so a plain clamp would let it
    // through into the mesh. It must end up as 0.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}, {NAN, 0.0f}};
    for (auto [set, kept] : cases) {
        image->SetFillAmount(set);
        EXPECT_EQ(image->FillAmount(), kept) << set;
    }
}

TEST_F(UiGraphics, FilledImagesCoverTheirShareFromTheirOrigin) {
    using M = UiImage::FillMethod;
    struct Case {
        const char* name;
        glm::vec2 size;
        M method;
        int origin;
        bool clockwise;
        float amount;
        // Filled area divided by the whole rectangle's. In this table it equals the amount.
        float share;
        glm::ivec2 side; // where the filled part's centre lies from the rectangle's centre
    };
    // Seen from the front, clockwise from the bottom runs to the left, so a quarter fills the
    // lower-left part. An eighth of the 100 x 100 square is the triangle from the centre to the
    // bottom middle and the lower-left corner: 50 * 50 / 2 = 1250 of 10000, or 0.125. For other
    // angles on a square, the share of the area need not match the share of the turn.
    const Case cases[] = {
        {"horizontal from the left", {200, 100}, M::Horizontal, 0, true, 0.3f, 0.3f, {-1, 0}},
        {"horizontal from the right", {200, 100}, M::Horizontal, 1, true, 0.3f, 0.3f, {1, 0}},
        {"vertical from the top", {200, 100}, M::Vertical, 1, true, 0.5f, 0.5f, {0, 1}},
        {"radial from the bottom, clockwise", {100, 100}, M::Radial360, 0, true, 0.25f, 0.25f, {-1, -1}},
        {"radial from the bottom, counter-clockwise",
         {100, 100},
         M::Radial360,
         0,
         false,
         0.25f,
         0.25f,
         {1, -1}},
        {"radial from the top, half", {100, 100}, M::Radial360, 2, true, 0.5f, 0.5f, {1, 0}},
        {"radial, an eighth", {100, 100}, M::Radial360, 0, true, 0.125f, 0.125f, {-1, -1}},
        {"quarter circle from the lower-left corner", {100, 100}, M::Radial90, 0, true, 0.5f, 0.5f, {-1, 1}},
        {"half circle from the bottom edge", {200, 100}, M::Radial180, 0, true, 0.5f, 0.5f, {-1, 0}},
        {"radial, full", {100, 100}, M::Radial360, 0, true, 1.0f, 1.0f, {0, 0}},
        {"radial, empty", {100, 100}, M::Radial360, 0, true, 0.0f, 0.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiImage* image = Filled(c.size);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        glm::vec2 centroid;
        float area = Area(image->Mesh(), centroid);
        EXPECT_NEAR(area / (c.size.x * c.size.y), c.share, 1e-4f);
        glm::vec2 centre = image->GetRectTransform()->GetRect().Center();
        // Without any area there is no centroid; the origin that Area leaves behind says nothing
        // about a side.
        if (area > 0.0f) {
            EXPECT_EQ(Sign(centroid.x - centre.x), c.side.x);
            EXPECT_EQ(Sign(centroid.y - centre.y), c.side.y);
        }
    }
}

TEST_F(UiGraphics, SlicedImageKeepsItsBorderUnstretched) {
    auto sprite =
        UiSprite::FromPixels(30, 30, std::vector<uint8_t>(30 * 30 * 4, 255), {10, 10, 10, 10}, "nine");
    UiImage* image = Box(root, "panel", {0, 0, 300, 60});
    image->SetSprite(sprite);
    image->SetType(UiImage::Type::Sliced);
    const UiMesh& m = image->Mesh();
    // Nine patches with four vertices each, none shared between neighbours. An image stretched as
    // a whole would have a single quad.
    ASSERT_EQ(m.vertices.size(), 9u * 4u);
    // The first quad is the lower-left corner: 10 units wide, a third of the texture.
    EXPECT_FLOAT_EQ(m.vertices[2].position.x - m.vertices[0].position.x, 10.0f);
    // Vertex 2 is compared with vertex 0 because it lies on the other side of the quad in x. Plain
    // stretching of the 30-pixel sprite to 300 would have made this corner 100 wide instead of 10.
    EXPECT_FLOAT_EQ(m.vertices[2].uv.x - m.vertices[0].uv.x, 1.0f / 3.0f);
}

TEST(UiText, MeasuresWithTheFontsMetrics) {
    auto font = Font::Default();
    ASSERT_TRUE(font) << "fonts-dejavu-core is missing";
    TextSettings st;
    // The settings hold a bare pointer, so the local font handle has to outlive their use.
    st.font = font.get();
    st.size = 40.0f;
    float narrow = TextLayout::PreferredWidth("iiii", st), wide = TextLayout::PreferredWidth("WWWW", st);
    EXPECT_GT(wide, narrow * 2.0f);
    float hello = TextLayout::PreferredWidth("Hello", st);
    st.size = 80.0f;
    // Doubling the size should double the width; two percent are allowed because the match need
    // not be exact.
    EXPECT_NEAR(TextLayout::PreferredWidth("Hello", st), hello * 2.0f, hello * 0.02f);
    st.size = 40.0f;
    st.richText = true;
    EXPECT_GT(TextLayout::PreferredWidth("<b>Hello</b>", st), hello); // the bold face is wider
    // An equal width shows that the tag's own characters are not measured and that colour does not
    // affect the metrics.
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("<color=red>Hello</color>", st), hello);
}

// Pens follow the glyphs' advances but for the font's kerning pairs, which pull the second
// glyph in by the pair's value, also across a colour change and beside letters that a
// ligature would otherwise merge.
TEST(UiText, KernedPairsSitCloserThanTheirAdvancesAndOtherGlyphsKeepThem) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    struct Case {
        const char* text;
        std::u32string glyphs;
        float kerning; // of the second glyph, per em of DejaVu Sans's pair; 0: none
    };
    // Expected glyphs leave out spaces and tags, so "Menu 12" has six. "Tofi" must keep four, as f
    // and i may not merge into one. The values are font units over 2048 per em: "To" at size 40
    // moves the o in by 348 / 2048 * 40, about 6.8 units.
    const Case cases[] = {
        {"Hello", U"Hello", 0.0f},
        {"Menu 12", U"Menu12", 0.0f},
        {"AV", U"AV", -131.0f / 2048.0f},
        {"To", U"To", -348.0f / 2048.0f},
        {"Wa", U"Wa", -131.0f / 2048.0f},
        {"<color=red>T</color>o", U"To", -348.0f / 2048.0f},
        {"Tofi", U"Tofi", -348.0f / 2048.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings st;
        st.font = font.get();
        st.size = 40.0f;
        // Wrapping is off and the box is wide, so each text stays on one line with its first pen
        // at 0. Rich text is left at its default, on which the row with the colour tag depends.
        st.wrap = false;
        TextLayout layout;
        layout.Build(c.text, st, {2000, 200});
        const auto& glyphs = layout.Glyphs();
        ASSERT_EQ(glyphs.size(), c.glyphs.size());
        // The expected pen, built up from the advances and compared with each glyph before its own
        // advance is added.
        float x = 0.0f;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(glyphs[i].c, c.glyphs[i]) << i;
            // Only the pair at the start is kerned in these texts.
            if (i == 1) x += c.kerning * st.size;
            EXPECT_NEAR(glyphs[i].pen.x, x, 1e-3f) << i;
            EXPECT_FLOAT_EQ(glyphs[i].pen.y, glyphs[0].pen.y);
            x += font->Advance(glyphs[i].c, st.size);
            // A space has no glyph but still moves the pen. The only one in the table follows the
            // u of "Menu", hence this test on the letter.
            if (glyphs[i].c == 'u') x += font->Advance(' ', st.size);
        }
        // After the last glyph x is the full width, so measuring and laying out must agree on
        // kerning and spaces.
        EXPECT_NEAR(TextLayout::PreferredWidth(c.text, st), x, 1e-3f);
    }
    // The bold face kerns with its own pairs.
    TextSettings bold;
    bold.font = font.get();
    bold.size = 40.0f;
    const Font& face = font->Bold();
    // Four units at size 40 are a tenth of an em; the bold pair has to pull in by more than that,
    // which rounding could not explain.
    EXPECT_LT(TextLayout::PreferredWidth("<b>To</b>", bold),
              face.Advance('T', 40.0f) + face.Advance('o', 40.0f) - 4.0f);
}

// Glyph bitmaps are the unhinted outline at the pixel size, placed from the pen on the baseline.
TEST(UiText, GlyphBitmapsSpanTheOutlineFromTheBaseline) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    struct Case {
        char32_t c;
        int pixels;
        float bottom, top; // of the outline, per em of DejaVu Sans
    };
    // The box is rounded outwards to whole pixels. For p at 40 the outline runs from -8.32 to
    // 22.40, so the bitmap must run from -9 to 23.
    const Case cases[] = {
        {'H', 40, 0.0f, 1493.0f / 2048.0f},
        {'x', 80, 0.0f, 1120.0f / 2048.0f},
        {'p', 40, -426.0f / 2048.0f, 1147.0f / 2048.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.c));
        // The offset is the bitmap's lower edge relative to the baseline, negative for letters
        // that reach below it.
        const Font::Glyph& g = font->GetGlyph(c.c, c.pixels);
        ASSERT_GT(g.atlasRect.width, 0.0f);
        EXPECT_FLOAT_EQ(g.offset.y, std::floor(c.bottom * c.pixels));
        EXPECT_FLOAT_EQ(g.offset.y + g.atlasRect.height, std::ceil(c.top * c.pixels));
    }
}

TEST(UiText, BytesThatAreNoFontGiveNoFontAndALogLine) {
    // No bytes at all, readable text, and 64 zero bytes: each must be turned down with a null
    // result.
    const std::vector<std::vector<uint8_t>> cases = {
        {}, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, std::vector<uint8_t>(64, 0)};
    for (const auto& bytes : cases) {
        // A new capture for each case, so a line logged for an earlier one cannot satisfy the
        // check.
        LogCapture capture;
        EXPECT_EQ(Font::FromBytes(bytes, "junk.ttf"), nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "[Font] junk.ttf is not an outline font"));
    }
    LogCapture capture;
    // A file that cannot be opened gets a different message from one whose contents are no font.
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "[Font] cannot open /nonexistent/font.ttf"));
}

TEST(UiText, WrapsAlignsAndTruncates) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    TextSettings st;
    st.font = font.get();
    st.size = 40.0f;
    const std::string text = "one two three four five six seven";
    TextLayout layout;

    layout.Build(text, st, {300, 1000});
    EXPECT_GT(layout.LineCount(), 2);
    // Checks the right edge of each glyph, pen plus advance, not just its start; the 0.01 leaves
    // room for rounding.
    for (const LaidGlyph& g : layout.Glyphs())
        EXPECT_LE(g.pen.x + font->Advance(g.c, g.size), 300.0f + 0.01f) << static_cast<char>(g.c);

    st.wrap = false;
    layout.Build(text, st, {300, 1000});
    // With wrapping off the text stays on one line although it is wider than the box.
    EXPECT_EQ(layout.LineCount(), 1);

    struct Align {
        TextAnchor anchor;
        float x; // share of the free width left of the line
        float y; // share of the free height above the block
    };
    const Align aligns[] = {{TextAnchor::UpperLeft, 0.0f, 0.0f},
                            {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                            {TextAnchor::LowerRight, 1.0f, 1.0f}};
    float width = TextLayout::PreferredWidth("Hi", st), height = font->LineHeight(40.0f);
    for (const Align& a : aligns) {
        st.alignment = a.anchor;
        layout.Build("Hi", st, {400, 300});
        ASSERT_FALSE(layout.Glyphs().empty());
        EXPECT_NEAR(layout.Glyphs().front().pen.x, (400 - width) * a.x, 0.01f);
        // Height grows upwards, so the block's top is the box's top minus its share of the free
        // space. Upper left gives 300, lower right gives exactly the line height. The first
        // baseline lies one ascent below that.
        float top = 300 - (300 - height) * a.y;
        EXPECT_NEAR(layout.Glyphs().front().pen.y, top - font->Ascent(40.0f), 0.01f);
    }

    st.alignment = TextAnchor::UpperLeft;
    st.wrap = true;
    st.truncate = true;
    // Room for 2.2 lines: the third would not fit whole, so it is dropped and not shown in part.
    // Wrapping has to be on again, since the same settings were used without it above.
    layout.Build(text, st, {300, font->LineHeight(40.0f) * 2.2f});
    EXPECT_EQ(layout.LineCount(), 2);
}

// Best fit takes the largest size at which every word stays whole inside the box; a word
// is split, with a hyphen, only when the minimum size cannot hold it either.
TEST(UiText, BestFitKeepsWordsWholeAndHyphenatesOnlyBelowTheMinimum) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    struct Case {
        const char* text;
        glm::vec2 box;
        float min, max;
        bool atMax;  // fits at the maximum as it is
        bool broken; // even the minimum splits a word
    };
    // The long words are what limit the size in narrow boxes. The last row has 34 letters in a
    // width of 200, too many even at its minimum of 30, so it must break.
    const Case cases[] = {
        {"Hi", {300, 200}, 20, 80, true, false},
        {"Laserverbindung", {370, 84}, 30, 52, false, false},
        {"Schwarzes Loch", {370, 84}, 30, 52, false, false},
        {"one two three four five six seven eight", {400, 150}, 20, 60, false, false},
        {"Donaudampfschifffahrtsgesellschaft", {200, 400}, 30, 40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings st;
        st.font = font.get();
        st.size = c.max;
        // Setting the minimum and maximum is what asks for best fit here; the plain settings
        // further down leave both alone.
        st.minSize = c.min;
        st.maxSize = c.max;
        TextLayout layout;
        layout.Build(c.text, st, c.box);
        // Copied now, because the layout is built again below with other limits.
        const float size = layout.FittedSize();
        EXPECT_EQ(layout.BrokeWord(), c.broken);
        if (c.atMax) {
            EXPECT_EQ(size, c.max);
        }
        if (c.broken) {
            EXPECT_EQ(size, c.min);
            EXPECT_GT(layout.LineCount(), 1);
            // Every line but the last ends in the hyphen, and none leaves the box.
            int hyphens = 0;
            for (const LaidGlyph& g : layout.Glyphs()) {
                hyphens += g.c == '-';
                EXPECT_LE(g.pen.x + font->Advance(g.c, g.size), c.box.x + 0.01f) << static_cast<char>(g.c);
            }
            // The word contains no hyphen of its own, so each one counted marks a break, and the
            // last line has none.
            EXPECT_EQ(hyphens, layout.LineCount() - 1);
            // The checks below demand whole words, which this case cannot give.
            continue;
        }
        EXPECT_FALSE(layout.Overflows());
        EXPECT_GE(size, c.min);
        EXPECT_LE(size, c.max);
        if (!c.atMax) {
            // A pixel larger, the text no longer fits whole.
            st.minSize = st.maxSize = size + 1.0f;
            layout.Build(c.text, st, c.box);
            EXPECT_TRUE(layout.BrokeWord() || layout.Overflows()) << size;
        }
    }

    // A text with no best fit splits an overlong word with a hyphen as well, and says so.
    TextSettings plain;
    plain.font = font.get();
    plain.size = 52.0f;
    TextLayout layout;
    layout.Build("Laserverbindung", plain, {370, 200});
    EXPECT_TRUE(layout.BrokeWord());
    // Two lines and one hyphen: the word is split once, and the size stays at the 52 that was set.
    EXPECT_EQ(layout.LineCount(), 2);
    EXPECT_EQ(std::count_if(layout.Glyphs().begin(), layout.Glyphs().end(),
                            [](const LaidGlyph& g) { return g.c == '-'; }),
              1);
    EXPECT_EQ(layout.FittedSize(), 52.0f);
}

TEST(UiText, RichTagsApplyOrStayAsWritten) {
    struct Span {
        std::string text;
        bool bold;
        // Empty when no tag sets it; two empty optionals compare equal in the checks below.
        std::optional<Color> color;
        std::optional<float> size;
    };
    struct Case {
        const char* text;
        std::vector<Span> spans;
    };
    const Color red = Color::Red, green = Color::Green;
    // A tag left open applies to the end of the text. A closing tag that matches nothing open, or
    // a colour that cannot be read, stays in the text as written, together with its neighbours in
    // one span. So "<b>x</i>" is a single bold "x</i>", and "</b>x" a single plain span.
    const Case cases[] = {
        {"plain", {{"plain", false, {}, {}}}},
        {"a<b>b</b>c", {{"a", false, {}, {}}, {"b", true, {}, {}}, {"c", false, {}, {}}}},
        {"<color=#FF0000>r</color>!", {{"r", false, red, {}}, {"!", false, {}, {}}}},
        {"<color=red>open to the end", {{"open to the end", false, red, {}}}},
        {"<size=20>s</size>", {{"s", false, {}, 20.0f}}},
        {"<b><color=#00FF00FF>g</color></b>", {{"g", true, green, {}}}},
        {"<b>x</i>", {{"x</i>", true, {}, {}}}},
        {"</b>x", {{"</b>x", false, {}, {}}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", false, {}, {}}}},
        {"a < b > c", {{"a < b > c", false, {}, {}}}},
    };
    for (const Case& c : cases) {
        auto spans = RichText::Parse(c.text);
        // Stops here on a wrong count, since the loop indexes both lists with the same i.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.text;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text) << c.text;
            EXPECT_EQ(spans[i].bold, c.spans[i].bold) << c.text;
            EXPECT_EQ(spans[i].color, c.spans[i].color) << c.text;
            EXPECT_EQ(spans[i].size, c.spans[i].size) << c.text;
        }
    }
}

TEST_F(UiGraphics, TextReportsItsPreferredSizeToLayout) {
    Text* text = UiFactory::CreateText(root, "Title", "Level 12", 80.0f);
    // The preferred sizes are refreshed by these two calls, so the test makes them itself, width
    // before height, and again after the text changes.
    text->CalculateLayoutInputHorizontal();
    text->CalculateLayoutInputVertical();
    EXPECT_GT(text->PreferredWidth(), 200.0f);
    EXPECT_NEAR(text->PreferredHeight(), Font::Default()->LineHeight(80.0f), 0.01f);
    text->SetText("Level 12\nLevel 13");
    text->CalculateLayoutInputHorizontal();
    text->CalculateLayoutInputVertical();
    // A line break adds exactly one line height, with nothing extra between the lines.
    EXPECT_NEAR(text->PreferredHeight(), 2.0f * Font::Default()->LineHeight(80.0f), 0.01f);
}

TEST(UiSprite, VectorDescriptionsRasteriseTheirShapes) {
    auto star = UiSprite::FromVector(R"({"size": [64, 64], "shapes": [
        {"shape": "star", "center": [32, 32], "points": 5, "outer": 30, "inner": 12, "color": "#FFCC00"}]})",
                                     "star");
    ASSERT_TRUE(star);
    EXPECT_EQ(Alpha(*star, 32, 32), 255);
    // 22 above the centre lies past the inner radius of 12 but within the outer 30, so it is
    // opaque only if a tip points up and y counts upwards.
    EXPECT_EQ(Alpha(*star, 32, 54), 255); // towards the upper tip
    EXPECT_EQ(Alpha(*star, 2, 2), 0);
    EXPECT_EQ(Alpha(*star, 50, 58), 0); // between two tips

    // With a stroke only a band around the radius is painted: the centre stays clear, and (32,
    // 56), exactly 24 away, is opaque. No colour is given here, and the default must be opaque
    // too.
    auto ring = UiSprite::FromVector(R"({"size": [64, 64], "shapes": [
        {"shape": "circle", "center": [32, 32], "radius": 24, "stroke": 6}]})",
                                     "ring");
    ASSERT_TRUE(ring);
    EXPECT_EQ(Alpha(*ring, 32, 32), 0);
    EXPECT_EQ(Alpha(*ring, 32, 56), 255);

    // The shaft is 6 wide around y = 16, so it spans 13 to 19; 24 is clear of it, while 21 is
    // covered only where the head is wider.
    auto arrow = UiSprite::FromVector(R"({"size": [64, 32], "border": [4, 4, 4, 4], "shapes": [
        {"shape": "arrow", "from": [4, 16], "to": [60, 16], "width": 6}]})",
                                      "arrow");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->Border(), glm::vec4(4, 4, 4, 4));
    EXPECT_EQ(Alpha(*arrow, 10, 16), 255);
    EXPECT_EQ(Alpha(*arrow, 10, 24), 0);   // beside the shaft
    EXPECT_EQ(Alpha(*arrow, 47, 21), 255); // inside the head, beyond the shaft
}

TEST(UiSprite, BadDescriptionsAndPathsAreRefusedWithALogLine) {
    engine::test::Harness h;
    // In order: no JSON, no size, a size far too large, an unknown shape, text in place of a
    // number, and a polygon with only two points. Each must give no sprite.
    const char* bad[] = {
        "not json",
        R"({"shapes": []})",
        R"({"size": [100000, 2], "shapes": []})",
        R"({"size": [8, 8], "shapes": [{"shape": "blob"}]})",
        R"({"size": [8, 8], "shapes": [{"shape": "circle", "center": [4, "x"], "radius": 2}]})",
        R"({"size": [8, 8], "shapes": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]})",
    };
    for (const char* text : bad) {
        // Cleared for each case so that the message found belongs to this description.
        h.Log().Clear();
        EXPECT_FALSE(UiSprite::FromVector(text, "bad")) << text;
        EXPECT_TRUE(h.Log().Contains(LogLevel::Error, "[UiSprite] bad")) << text;
    }
    // Paths that climb out, are absolute, climb out from the middle or contain a colon are refused
    // by the resource layer, before any sprite is read.
    for (const char* path : {"../secrets", "/etc/passwd", "Sprites/../../x", "C:icon"}) {
        h.Log().Clear();
        EXPECT_FALSE(UiSprite::Load(path)) << path;
        EXPECT_TRUE(h.Log().Contains("[Resources] refused")) << path;
    }
    // A well-formed path with nothing behind it gives no sprite either.
    EXPECT_FALSE(UiSprite::Load("Sprites/NoSuchIcon"));
    EXPECT_FALSE(UiSprite::FromPng(std::vector<uint8_t>{1, 2, 3}, "junk"));
}

TEST(UiSprite, TheStoreLoadsVectorAndPngSprites) {
    engine::test::Harness h;
    engine::test::TempStore store;
    // Written before the PNG, because this also creates the Icons folder; stb's writer only opens
    // the file and makes no folders.
    store.Write("Sprites/Icons/Dot.sprite",
                R"({"size": [16, 16], "shapes": [{"shape": "circle", "center": [8, 8], "radius": 6}]})");
    const uint8_t pixel[] = {10, 20, 30, 255};
    ASSERT_TRUE(
        stbi_write_png((store.Root() / "Sprites/Icons/Pixel.png").string().c_str(), 1, 1, 4, pixel, 4));
    // Paths are given without an extension, and the same kind of call finds both the .sprite and
    // the .png file.
    auto dot = UiSprite::Load("Sprites/Icons/Dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->Size(), glm::vec2(16, 16));
    EXPECT_EQ(dot->Path(), "Sprites/Icons/Dot");
    auto px = UiSprite::Load("Sprites/Icons/Pixel");
    ASSERT_TRUE(px);
    // Byte 1 is the green of the only pixel, so the channels have kept their order.
    EXPECT_EQ(px->Texture()->Pixels()[1], 20);
    // Compares handles, not pictures: the second load must return the same sprite object.
    EXPECT_EQ(UiSprite::Load("Sprites/Icons/Dot"), dot); // cached
}

TEST(UiSprite, PngRowsAreTurnedBottomUp) {
    // Top row red, bottom row blue, as a file stores them.
    const uint8_t pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::vector<uint8_t> bytes;
    // The encoder may hand over its output in several pieces, so each one is appended to the
    // vector passed as context.
    auto sink = [](void* out, void* data, int size) {
        auto* b = static_cast<std::vector<uint8_t>*>(out);
        b->insert(b->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    // The 8 is the row length in bytes, two pixels of four channels.
    ASSERT_TRUE(stbi_write_png_to_func(sink, &bytes, 2, 2, 4, pixels, 8));
    auto sprite = UiSprite::FromPng(bytes, "two rows");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Size(), glm::vec2(2, 2));
    // Byte 2 is the blue channel of the first pixel. Byte 8 starts the second row and is its red
    // channel. With rows left in file order both would be 0.
    EXPECT_EQ(sprite->Texture()->Pixels()[2], 255); // row 0 is the bottom: blue
    EXPECT_EQ(sprite->Texture()->Pixels()[8], 255); // row 1 is the top: red
}
