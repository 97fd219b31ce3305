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
    // Best fit, on when maxSize is set: the text takes the largest size in [minSize, maxSize]
    // at which it fits the box with every word whole, and `size` only scales rich size tags.
    float minSize = 0.0f;
    float maxSize = 0.0f;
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
    // The size the text was laid out at: the best fit's, or the settings' own.
    float FittedSize() const { return _fitted; }
    // A word was split over two lines (with a hyphen) because no line could hold it.
    bool BrokeWord() const { return _brokeWord; }
    // Some line is wider than the box, or the lines' glyphs reach below it.
    bool Overflows() const { return _overflows; }

    // The best fit's size for `text` in `box`; the settings' size when best fit is off.
    static float FitSize(std::string_view text, const TextSettings& settings, glm::vec2 box);

    // Width unwrapped; height wrapped at `wrapWidth` (a negative width: unwrapped).
    static float PreferredWidth(std::string_view text, const TextSettings& settings);
    static float PreferredHeight(std::string_view text, const TextSettings& settings, float wrapWidth);

private:
    std::vector<LaidGlyph> _glyphs;
    int _lines = 0;
    glm::vec2 _extent{0.0f};
    float _fitted = 0.0f;
    bool _brokeWord = false;
    bool _overflows = false;
};

} // namespace engine
