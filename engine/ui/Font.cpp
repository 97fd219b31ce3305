/*
 * Loads an outline font into two FreeType faces over the same bytes: one at a fixed size feeds
 * HarfBuzz for measuring, the other is resized to rasterise glyphs. Layout values are kept per em
 * and multiplied by the requested size, so measuring needs no raster work. GetGlyph draws a glyph
 * on first request and places it in the shared atlas, whose generation tells when a cached glyph
 * has gone stale.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/ui/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Upper limit for raster sizes; it also keeps the size within the low 16 bits of the glyph key.
constexpr int kMaxPixelSize = 512;
// Unhinted outlines: advances and bitmaps keep the proportions of the design at every size,
// so a text measures the same at any scale and the atlas bitmaps line up with the layout.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
// Kerning only: ligatures and contextual forms would change how words look.
constexpr hb_feature_t kFeatures[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};
} // namespace

struct Font::Info {
    FT_Library library = nullptr;
    // Held at one pixel per font unit, so HarfBuzz hands back positions in font units (26.6).
    FT_Face shapeFace = nullptr;
    // Set to each pixel size as its glyphs are rasterised.
    FT_Face rasterFace = nullptr;
    int rasterSize = 0;
    hb_font_t* shaper = nullptr;
    hb_buffer_t* buffer = nullptr;

    // Runs for half-built fonts too, hence the null checks. Users go before what they use: the
    // HarfBuzz font before its face, the faces before the library.
    ~Info() {
        if (buffer) hb_buffer_destroy(buffer);
        if (shaper) hb_font_destroy(shaper);
        if (rasterFace) FT_Done_Face(rasterFace);
        if (shapeFace) FT_Done_Face(shapeFace);
        if (library) FT_Done_FreeType(library);
    }
};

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
    Info& info = *font->_info;
    if (FT_Init_FreeType(&info.library) != 0) {
        info.library = nullptr;
        Log::Error("[Font] the font engine does not start; " + font->_name + " is not loaded");
        return nullptr;
    }
    // Both faces read the bytes this font keeps; FreeType does not copy them.
    auto open = [&](FT_Face& face) {
        if (FT_New_Memory_Face(info.library, font->_bytes.data(), static_cast<FT_Long>(font->_bytes.size()),
                               0, &face) != 0) {
            face = nullptr;
            return false;
        }
        return true;
    };
    // The em size is a divisor below, so zero is refused here along with faces that have no
    // outlines.
    if (!open(info.shapeFace) || !open(info.rasterFace) || !FT_IS_SCALABLE(info.shapeFace) ||
        info.shapeFace->units_per_EM == 0) {
        Log::Error("[Font] " + font->_name + " is not an outline font");
        return nullptr;
    }
    FT_Face face = info.shapeFace;
    const float unitsPerEm = static_cast<float>(face->units_per_EM);
    // At 72 dpi a point is a pixel, so a 2048-unit em is set to 2048 pixels, one per unit.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(face->units_per_EM) * 64, 72, 72) != 0) {
        Log::Error("[Font] " + font->_name + " cannot be sized");
        return nullptr;
    }
    // Created after the sizing, because HarfBuzz takes its scale from the face's size at this
    // point. That is also why shapeFace must not be resized later.
    info.shaper = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(info.shaper, kLoadFlags);
    info.buffer = hb_buffer_create();
    // From 26.6 font units to ems: in a 2048-unit face an advance of 1024 units arrives as 65536
    // and gives 0.5, or 10 at size 20.
    font->_emScale = 1.0f / (64.0f * unitsPerEm);
    font->_ascent = static_cast<float>(face->ascender) / unitsPerEm;
    font->_descent = static_cast<float>(face->descender) / unitsPerEm;
    font->_lineGap = static_cast<float>(face->height - (face->ascender - face->descender)) / unitsPerEm;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // Loaded once, and a failure is kept too, so a missing font stays null for the whole run. If
    // only the bold is missing, Bold() falls back to the regular face.
    static std::shared_ptr<Font> regular = [] {
        auto font = Load(kRegular);
        if (font) font->SetBold(Load(kBold));
        return font;
    }();
    return regular;
}

// Defined here because Info is incomplete in the header. Members are destroyed in reverse order of
// declaration, so _info closes the faces before the _bytes they read are freed.
Font::~Font() = default;

const Font::Metrics& Font::MetricsOf(char32_t c) const {
    auto it = _metrics.find(c);
    if (it != _metrics.end()) return it->second;
    Metrics m;
    hb_codepoint_t index = 0;
    // Glyph 0 is the face's missing-glyph shape, so an unmapped character still gets an advance.
    if (!hb_font_get_nominal_glyph(_info->shaper, c, &index)) index = 0;
    m.index = index;
    m.advance = static_cast<float>(hb_font_get_glyph_h_advance(_info->shaper, index)) * _emScale;
    // Map nodes do not move when the table grows, so references handed out earlier stay valid.
    return _metrics.emplace(c, m).first->second;
}

float Font::Advance(char32_t c, float size) const { return MetricsOf(c).advance * size; }

void Font::Shape(std::u32string_view run, float size, std::vector<Placement>& out) const {
    out.clear();
    if (run.empty()) return;
    hb_buffer_t* buffer = _info->buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(run.data()), static_cast<int>(run.size()),
                        0, static_cast<int>(run.size()));
    // The layout places every run left to right.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(_info->shaper, buffer, kFeatures, static_cast<unsigned>(std::size(kFeatures)));
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // Glyphs are drawn by code point, so a run the face composes or decomposes (combining
    // marks, say) keeps its glyphs' own advances rather than positions meant for others.
    bool ownGlyphs = count == run.size();
    // The cluster is an index into the run, so this checks that glyph k still stands for code
    // point k. An e and a combining accent merged into one glyph give a count of 1 for 2 code
    // points and take the fallback.
    for (unsigned k = 0; ownGlyphs && k < count; ++k)
        ownGlyphs = glyphs[k].cluster == k && glyphs[k].codepoint == MetricsOf(run[k]).index;
    out.reserve(run.size());
    if (!ownGlyphs) {
        for (char32_t c : run)
            out.push_back({Advance(c, size), {0.0f, 0.0f}});
        return;
    }
    const float scale = _emScale * size;
    for (unsigned k = 0; k < count; ++k)
        out.push_back({static_cast<float>(positions[k].x_advance) * scale,
                       {static_cast<float>(positions[k].x_offset) * scale,
                        static_cast<float>(positions[k].y_offset) * scale}});
}

const Font::Glyph& Font::GetGlyph(char32_t c, int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // The code point sits above the size: A (65) at 32 pixels gives 65 * 65536 + 32 = 4259872.
    uint64_t key = (static_cast<uint64_t>(c) << 16) | static_cast<uint64_t>(pixelSize);
    auto it = _glyphs.find(key);
    // An entry from before an atlas clear names a rectangle that may now hold another glyph, so it
    // is drawn again.
    if (it != _glyphs.end() && it->second.generation == atlas.Generation()) return it->second;

    Glyph g;
    FT_Face face = _info->rasterFace;
    bool sized = _info->rasterSize == pixelSize;
    if (!sized && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
        _info->rasterSize = pixelSize;
        sized = true;
    }
    // If a step fails, the glyph stays blank and is cached that way until the atlas generation
    // changes.
    if (sized && FT_Load_Glyph(face, MetricsOf(c).index, kLoadFlags) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        // FreeType gives the height of the bitmap's top above the baseline; taking off the rows
        // gives its bottom. Top 10 with 13 rows is -3, three pixels below the baseline.
        g.offset = {static_cast<float>(face->glyph->bitmap_left),
                    static_cast<float>(face->glyph->bitmap_top - h)};
        if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Rows may be padded, and run bottom up when the pitch is negative.
            std::vector<uint8_t> rows(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y) {
                const unsigned char* src =
                    bitmap.pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch
                                      : bitmap.buffer + static_cast<ptrdiff_t>(h - 1 - y) * -bitmap.pitch;
                std::copy_n(src, w, &rows[static_cast<size_t>(y) * w]);
            }
            if (!atlas.Place(w, h, rows.data(), g.atlasRect)) {
                // Full at its largest: start over; texts see the new generation and rebuild.
                atlas.Clear();
                if (!atlas.Place(w, h, rows.data(), g.atlasRect)) g.atlasRect = {};
            }
        }
    }
    // Read after placing, since a Clear above may have moved it on; an earlier reading would make
    // this glyph look stale at once.
    g.generation = atlas.Generation();
    return _glyphs[key] = g;
}

const UiTexture* Font::AtlasTexture() { return GlyphAtlas::Shared().Texture(); }
uint32_t Font::AtlasStamp() { return GlyphAtlas::Shared().Stamp(); }

} // namespace engine
