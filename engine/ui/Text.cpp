/*
 * Shows a string as textured quads, one for each visible glyph, cut from the font atlas that all
 * texts share. Setters store a value and call Changed, which marks the cached results stale and
 * asks for a redraw and a new layout pass. The private Layout rebuilds the lines only when they
 * are stale or the box or pixel scale differs. BuildMesh turns those lines into quads and
 * remembers the atlas stamp, by which MeshOutOfDate later tells whether the texture coordinates
 * still hold.
 */
#include "engine/ui/Text.h"

#include "engine/core/ReflectEnum.h"
#include "engine/core/Registry.h"
#include "engine/render/UiTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The registrations run as static initialisers, in the order written here, so both enums are
// registered before the properties that use them.
const auto regH = ReflectEnum<Text::HorizontalOverflow>("Text.HorizontalOverflow")
                      .Value("Wrap", Text::HorizontalOverflow::Wrap)
                      .Value("Overflow", Text::HorizontalOverflow::Overflow);
const auto regV = ReflectEnum<Text::VerticalOverflow>("Text.VerticalOverflow")
                      .Value("Truncate", Text::VerticalOverflow::Truncate)
                      .Value("Overflow", Text::VerticalOverflow::Overflow);
const auto reg =
    Reflect<Text>("Text")
        .Base<Graphic>()
        .Property("text", &Text::GetText, &Text::SetText)
        .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("minFontSize", &Text::MinFontSize, &Text::SetMinFontSize)
        .Property("maxFontSize", &Text::MaxFontSize, &Text::SetMaxFontSize)
        .Property("alignment", &Text::Alignment, &Text::SetAlignment)
        .Property("horizontalOverflow", &Text::GetHorizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::GetVerticalOverflow, &Text::SetVerticalOverflow)
        .Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .Property("richText", &Text::SupportRichText, &Text::SetSupportRichText)
        .Method("SetText", &Text::SetText);
} // namespace

Text::Text() : _font(Font::Default()) {}

// Each setter must end here, or the old layout stays on screen. A negative _fitSize means the best
// fit has to be searched again.
void Text::Changed() {
    _layoutDirty = true;
    _fitSize = -1.0f;
    _preferredWidthDirty = true;
    _preferredHeightFor = -1.0f;
    SetDirty();
    Canvas::MarkLayoutDirty(GetGameObject());
}

void Text::SetText(std::string text) {
    // Setting the same text again, as code that runs each frame may do, costs no new layout.
    if (text == _text) return;
    _text = std::move(text);
    Changed();
}
void Text::SetFont(std::shared_ptr<Font> font) {
    // Laid-out glyphs hold raw font pointers, so the old layout must not be used once its font is
    // released; Changed makes Layout rebuild it first.
    _font = std::move(font);
    Changed();
}
void Text::SetFontSize(float size) {
    _fontSize = std::max(size, 0.0f);
    Changed();
}
void Text::SetMinFontSize(float size) {
    _minFontSize = std::max(size, 0.0f);
    Changed();
}
void Text::SetMaxFontSize(float size) {
    // Zero, which negative values also become, turns best fit off.
    _maxFontSize = std::max(size, 0.0f);
    Changed();
}
void Text::SetAlignment(TextAnchor alignment) {
    _alignment = alignment;
    Changed();
}
void Text::SetHorizontalOverflow(HorizontalOverflow overflow) {
    _horizontal = overflow;
    Changed();
}
void Text::SetVerticalOverflow(VerticalOverflow overflow) {
    _vertical = overflow;
    Changed();
}
void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    Changed();
}
void Text::SetSupportRichText(bool on) {
    _richText = on;
    Changed();
}

TextSettings Text::Settings(float pixelScale) const {
    TextSettings st;
    // Borrowed from _font, which has to outlive the settings and any layout built from them.
    st.font = _font.get();
    st.size = _fontSize;
    st.color = GetColor();
    st.alignment = _alignment;
    st.wrap = _horizontal == HorizontalOverflow::Wrap;
    st.truncate = _vertical == VerticalOverflow::Truncate;
    st.lineSpacing = _lineSpacing;
    st.richText = _richText;
    st.pixelScale = pixelScale;
    st.minSize = _minFontSize;
    st.maxSize = _maxFontSize;
    return st;
}

const TextLayout& Text::Layout() { return Layout(CanvasPixelScale()); }

const TextLayout& Text::Layout(float scale) {
    glm::vec2 box = GetRectTransform()->Size();
    if (_layoutDirty || box != _layoutBox || scale != _layoutScale) {
        TextSettings st = Settings(scale);
        if (st.maxSize > 0.0f) {
            // The pixel scale is not part of this test because the search works in canvas units
            // and does not use it.
            if (_fitSize < 0.0f || box != _fitBox) {
                _fitSize = TextLayout::FitSize(_text, st, box);
                _fitBox = box;
            }
            // With both limits equal, Build's own call to FitSize returns at once instead of
            // searching again. `size` keeps the set font size, since rich size tags are scaled
            // against it.
            st.minSize = st.maxSize = _fitSize;
        }
        _layout.Build(_text, st, box);
        _layoutBox = box;
        _layoutScale = scale;
        _layoutDirty = false;
    }
    return _layout;
}

const UiTexture* Text::Texture() const { return Font::AtlasTexture(); }

// Glyphs added for another text can change the shared atlas, so a mesh may go stale though nothing
// in this text changed.
bool Text::MeshOutOfDate() const { return _builtStamp != Font::AtlasStamp(); }

void Text::BuildMesh(UiMesh& mesh) {
    _layoutDirty = true; // the colour is baked into the laid-out glyphs
    float scale = MeshScale();
    // The first pass may add glyphs and so change the atlas; a second pass then places the quads
    // again, with those glyphs already requested once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        mesh.Clear();
        const TextLayout& layout = Layout(scale);
        // Read before the first GetGlyph call, so that a change caused by any glyph in the loop
        // shows up in the comparison below.
        uint32_t stamp = Font::AtlasStamp();
        Rect r = GetRectTransform()->GetRect();
        float unit = 1.0f / scale;
        for (const LaidGlyph& g : layout.Glyphs()) {
            // A size of 15.3 units at scale 2 is 30.6 pixels, so the 31-pixel bitmap is used;
            // `unit` is then 0.5 and turns its pixels back into canvas units.
            int pixels = static_cast<int>(std::lround(g.size * scale));
            const Font::Glyph& glyph = g.font->GetGlyph(g.c, pixels);
            // Glyphs without a bitmap need no quad; their advance is already in the next pen.
            if (glyph.atlasRect.width <= 0.0f) continue;
            // Bitmaps are rasterised at the rounded pixel size; place them at that size.
            glm::vec2 lo = r.Min() + g.pen + glyph.offset * unit;
            glm::vec2 hi = lo + glyph.atlasRect.Size() * unit;
            mesh.AddQuad(lo, hi, glyph.atlasRect.Min(), glyph.atlasRect.Max(), g.color);
        }
        _builtStamp = Font::AtlasStamp();
        // Placing these glyphs may have grown or cleared the atlas under earlier ones.
        if (_builtStamp == stamp) break;
    }
    // Texture coordinates go in once the atlas has settled.
    const UiTexture* atlas = Font::AtlasTexture();
    // Up to here the coordinates are atlas pixels: 64 in an atlas 256 wide becomes 0.25. Dividing
    // inside the loop would mix two sizes if the atlas grew halfway.
    glm::vec2 texSize{static_cast<float>(atlas->Width()), static_cast<float>(atlas->Height())};
    for (UiVertex& v : mesh.vertices)
        v.uv /= texSize;
}

void Text::CalculateLayoutInputHorizontal() {
    if (_preferredWidthDirty) {
        // The unwrapped width does not depend on the rectangle, so a flag is enough to cache it.
        // No pixel scale is needed, as nothing is placed.
        _preferred.x = TextLayout::PreferredWidth(_text, Settings(0.0f));
        _preferredWidthDirty = false;
    }
}

void Text::CalculateLayoutInputVertical() {
    float width = _horizontal == HorizontalOverflow::Wrap ? GetRectTransform()->Size().x : -1.0f;
    if (width != _preferredHeightFor) {
        _preferred.y = TextLayout::PreferredHeight(_text, Settings(0.0f), width);
        _preferredHeightFor = width;
    }
}

} // namespace engine
