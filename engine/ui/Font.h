#pragma once
// A font face: metrics and kerned pen advances for layout, glyphs rasterised on demand into
// the shared glyph atlas. Sizes are em sizes; metrics come back in the same unit as the size.
#include "engine/ui/Rect.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class UiTexture;

class Font {
public:
    struct Glyph {
        Rect atlasRect;          // pixels in the atlas; empty for blank glyphs
        glm::vec2 offset{0.0f};  // lower-left of the bitmap from the pen on the baseline, pixels
        uint32_t generation = 0; // atlas generation it was placed in
    };

    // Null, with a log line, when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
    // The UI's sans-serif family (regular, with its bold as Bold()); null when not installed.
    static std::shared_ptr<Font> Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _name; }
    // The face used for bold runs; this font itself when it has none.
    const Font& Bold() const { return _bold ? *_bold : *this; }
    void SetBold(std::shared_ptr<Font> bold) { _bold = std::move(bold); }

    float Ascent(float size) const { return _ascent * size; }
    float Descent(float size) const { return _descent * size; } // negative: below the baseline
    float LineHeight(float size) const { return (_ascent - _descent + _lineGap) * size; }
    // The glyph's own advance, unkerned.
    float Advance(char32_t c, float size) const;

    struct Placement {
        float advance = 0.0f;   // pen advance, kerning included
        glm::vec2 offset{0.0f}; // of the glyph from the pen
    };
    // The glyphs of one run of text in this face at `size`, one per code point, kerned.
    // Ligatures and other substitutions stay off: each code point keeps its own glyph.
    void Shape(std::u32string_view run, float size, std::vector<Placement>& out) const;
    // Rasterised at a pixel size (em), placed in the shared atlas.
    const Glyph& GetGlyph(char32_t c, int pixelSize) const;

    static const UiTexture* AtlasTexture();
    // Changes whenever geometry built from earlier glyphs is out of date.
    static uint32_t AtlasStamp();

private:
    struct Metrics {
        uint32_t index = 0;
        float advance = 0.0f; // per em
    };
    Font() = default;
    const Metrics& MetricsOf(char32_t c) const;

    std::string _name;
    std::vector<uint8_t> _bytes;
    struct Info;
    std::unique_ptr<Info> _info;
    float _ascent = 0.8f, _descent = -0.2f, _lineGap = 0.0f;
    float _emScale = 0.0f; // shaping units to em
    std::shared_ptr<Font> _bold;
    mutable std::unordered_map<char32_t, Metrics> _metrics;
    mutable std::unordered_map<uint64_t, Glyph> _glyphs;
};

} // namespace engine
