#pragma once
// Breaks text into lines and places its glyphs in a box. Pens sit on the baseline,
// relative to the box's lower-left corner, in the same units as the font size.
#include "engine/core/Color.h"
#include "engine/ui/TextAnchor.h"

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Font;

struct TextSettings {
    const Font* font = nullptr;
    float size = 32.0f;
    Color color = Color::White;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // at the box's width
    bool truncate = false; // drop lines below the box
    float lineSpacing = 1.0f;
    bool richText = true;
    float pixelScale = 0.0f; // screen pixels per unit; line starts snap to pixels when set
};

struct LaidGlyph {
    char32_t c = 0;
    const Font* font = nullptr;
    float size = 0.0f;
    Color color;
    glm::vec2 pen{0.0f};
};

class TextLayout {
public:
    void Build(std::string_view text, const TextSettings& settings, glm::vec2 box);

    const std::vector<LaidGlyph>& Glyphs() const { return _glyphs; }
    int LineCount() const { return _lines; }
    // The widest line and the height of every line laid out (before truncation).
    glm::vec2 Extent() const { return _extent; }

    // Width unwrapped; height wrapped at `wrapWidth` (a negative width: unwrapped).
    static float PreferredWidth(std::string_view text, const TextSettings& settings);
    static float PreferredHeight(std::string_view text, const TextSettings& settings, float wrapWidth);

private:
    std::vector<LaidGlyph> _glyphs;
    int _lines = 0;
    glm::vec2 _extent{0.0f};
};

} // namespace engine
