#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/ui/GlyphAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

struct Font::Info {
    stbtt_fontinfo font;
};

namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxPixelSize = 512;
} // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("[Font] cannot open " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FromBytes(std::move(bytes), path);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->_name = std::move(name);
    font->_bytes = std::move(bytes);
    font->_info = std::make_unique<Info>();
    const unsigned char* data = font->_bytes.data();
    int offset = font->_bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->_info->font, data, offset)) {
        Log::Error("[Font] " + font->_name + " is not a TrueType font");
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->_info->font, &ascent, &descent, &gap);
    font->_emScale = stbtt_ScaleForMappingEmToPixels(&font->_info->font, 1.0f);
    font->_ascent = static_cast<float>(ascent) * font->_emScale;
    font->_descent = static_cast<float>(descent) * font->_emScale;
    font->_lineGap = static_cast<float>(gap) * font->_emScale;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> regular = [] {
        auto font = Load(kRegular);
        if (font) font->SetBold(Load(kBold));
        return font;
    }();
    return regular;
}

Font::~Font() = default;

const Font::Metrics& Font::MetricsOf(char32_t c) const {
    auto it = _metrics.find(c);
    if (it != _metrics.end()) return it->second;
    Metrics m;
    m.index = stbtt_FindGlyphIndex(&_info->font, static_cast<int>(c));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_info->font, m.index, &advance, &lsb);
    m.advance = static_cast<float>(advance) * _emScale;
    return _metrics.emplace(c, m).first->second;
}

float Font::Advance(char32_t c, float size) const { return MetricsOf(c).advance * size; }

float Font::Kerning(char32_t left, char32_t right, float size) const {
    int k = stbtt_GetGlyphKernAdvance(&_info->font, MetricsOf(left).index, MetricsOf(right).index);
    return static_cast<float>(k) * _emScale * size;
}

const Font::Glyph& Font::GetGlyph(char32_t c, int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    uint64_t key = (static_cast<uint64_t>(c) << 16) | static_cast<uint64_t>(pixelSize);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end() && it->second.generation == atlas.Generation()) return it->second;

    Glyph g;
    int index = MetricsOf(c).index;
    float scale = _emScale * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_info->font, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
    if (w > 0 && h > 0) {
        std::vector<uint8_t> bitmap(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&_info->font, bitmap.data(), w, h, w, scale, scale, index);
        if (!atlas.Place(w, h, bitmap.data(), g.atlasRect)) {
            // Full at its largest: start over; texts see the new generation and rebuild.
            atlas.Clear();
            if (!atlas.Place(w, h, bitmap.data(), g.atlasRect)) g.atlasRect = {};
        }
    }
    g.generation = atlas.Generation();
    return _glyphs[key] = g;
}

const UiTexture* Font::AtlasTexture() { return GlyphAtlas::Shared().Texture(); }
uint32_t Font::AtlasStamp() { return GlyphAtlas::Shared().Stamp(); }

} // namespace engine
