/*
 * Turns a string into glyph pens inside a box. Items decodes the text, applies the rich-text
 * styles and shapes it into advances; BreakLines cuts the items into lines; Build then aligns the
 * lines and places their glyphs from the top down. FitSize repeats the line breaking at different
 * sizes to find the largest that fits, and Build calls it first. The preferred sizes use the same
 * decoding and breaking without placing anything, so measuring and drawing agree on where lines
 * end.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// One code point with its resolved style. The font is borrowed from the settings, and the advance
// stays zero until the item is shaped.
struct Item {
    char32_t c;
    const Font* font;
    float size;
    Color color;
    float advance;
    glm::vec2 offset; // of the glyph from its pen
};

// A half-open range of items. The newline or space at which a line was broken belongs to neither
// neighbour, while a split word loses nothing.
struct Line {
    size_t begin, end;   // items
    float width;         // without trailing spaces, with the hyphen
    float size;          // the largest size on the line
    bool hyphen = false; // the line ends inside a word
};

// '-' counts as outside a word, so a break next to one adds no second hyphen.
bool InWord(char32_t c) { return c != ' ' && c != '\n' && c != '-'; }

// One code point from UTF-8; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
    // sequence. For C3 A9, C3 gives one extra byte and the bits 3, and (3 << 6) | 0x29 is 0xE9,
    // "é".
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return b;
    }
    // A sequence cut off by the end of the text, like any malformed one, uses up a single byte.
    // The index therefore moves on each call, and valid text after the bad byte is still read.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return c;
}

// At `size`: rich size tags keep their ratio to the settings' size.
std::vector<Item> Items(std::string_view text, const TextSettings& st, float size) {
    std::vector<Item> items;
    if (!st.font) return items;
    auto add = [&](std::string_view run, const Font* font, float size, Color color) {
        for (size_t i = 0; i < run.size();) {
            char32_t c = NextCodePoint(run, i);
            // Dropping '\r' makes "\r\n" a single line break. A tab becomes a space, so lines can
            // break there too.
            if (c == '\r') continue;
            if (c == '\t') c = ' ';
            items.push_back({c, font, size, color, 0.0f, {0.0f, 0.0f}});
        }
    };
    if (!st.richText) {
        add(text, st.font, size, st.color);
    } else {
        // With a set size of 32 and a fitted size of 24 the ratio is 0.75, so a size tag of 16
        // comes out at 12.
        float tagScale = st.size > 0.0f ? size / st.size : 1.0f;
        for (auto& span : RichText::Parse(text))
            add(span.text, span.bold ? &st.font->Bold() : st.font, span.size ? *span.size * tagScale : size,
                span.color.value_or(st.color));
    }
    // Shaped in runs of one face and size between line breaks, so kerning also holds across
    // a colour change.
    std::u32string run;
    std::vector<Font::Placement> placed;
    for (size_t begin = 0; begin < items.size();) {
        // Newlines stay in the list for BreakLines but are not shaped and keep a zero advance.
        if (items[begin].c == '\n') {
            ++begin;
            continue;
        }
        size_t end = begin;
        run.clear();
        while (end < items.size() && items[end].c != '\n' && items[end].font == items[begin].font &&
               items[end].size == items[begin].size)
            run.push_back(items[end++].c);
        // Shape has to give one placement for each character of the run, because they are copied
        // back by index.
        items[begin].font->Shape(run, items[begin].size, placed);
        for (size_t k = begin; k < end; ++k) {
            items[k].advance = placed[k - begin].advance;
            items[k].offset = placed[k - begin].offset;
        }
        begin = end;
    }
    return items;
}

std::vector<Line> BreakLines(const std::vector<Item>& items, const TextSettings& st, float maxWidth,
                             float size) {
    std::vector<Line> lines;
    auto hyphenAdvance = [&](size_t k) { return items[k].font->Advance('-', items[k].size); };
    auto close = [&](size_t begin, size_t end, bool hyphen) {
        Line line{begin, end, 0.0f, 0.0f, hyphen};
        // Trailing spaces do not count towards the width, or centred and right-aligned lines would
        // sit too far left.
        size_t last = end;
        while (last > begin && items[last - 1].c == ' ')
            --last;
        for (size_t k = begin; k < end; ++k) {
            if (k < last) line.width += items[k].advance;
            line.size = std::max(line.size, items[k].size);
        }
        if (hyphen) line.width += hyphenAdvance(end - 1);
        // An empty line, as in "a\n\nb", has no items to take a size from, so it gets the text's
        // own and keeps its height.
        if (line.size == 0.0f) line.size = size;
        lines.push_back(line);
    };
    bool wrap = st.wrap && maxWidth >= 0.0f;
    // breakAt is the last space on the current line, or SIZE_MAX when there is none.
    size_t begin = 0, breakAt = SIZE_MAX;
    float x = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.c == '\n') {
            close(begin, i, false);
            begin = i + 1;
            breakAt = SIZE_MAX;
            x = 0.0f;
            continue;
        }
        // A space may hang over the edge, since trailing spaces have no width. `i > begin` puts at
        // least one item on a line, so a box narrower than a glyph cannot stall the loop. The
        // small tolerance absorbs rounding in the summed advances.
        if (wrap && it.c != ' ' && i > begin && x + it.advance > maxWidth + 1e-3f) {
            size_t next = i;
            if (breakAt != SIZE_MAX && breakAt >= begin) {
                close(begin, breakAt, false);
                next = breakAt + 1;
            } else if (!InWord(items[i - 1].c) || !InWord(it.c)) {
                close(begin, i, false);
            } else {
                // No line holds this word: split it where a hyphen still fits, keeping at
                // least one letter on the line.
                size_t end = i;
                // With letters 10 wide, a hyphen of 5 and a width of 50, the sixth letter
                // overflows. Five letters and a hyphen need 55, so one more is given back and the
                // line closes as four letters and a hyphen, 45 wide.
                float width = x;
                while (end > begin + 1 && width + hyphenAdvance(end - 1) > maxWidth + 1e-3f)
                    width -= items[--end].advance;
                // If the last item kept is itself a '-', the line ends without an added hyphen and
                // does not count as a broken word.
                close(begin, end, InWord(items[end - 1].c));
                next = end;
            }
            begin = next;
            breakAt = SIZE_MAX;
            x = 0.0f;
            // The items carried over to the new line are measured again before the current one is
            // added.
            for (size_t k = begin; k < i; ++k)
                x += items[k].advance;
        }
        if (it.c == ' ') breakAt = i;
        x += it.advance;
    }
    // Runs even when nothing is left, so text ending in a newline has an empty last line.
    close(begin, items.size(), false);
    return lines;
}

// The bottom of the lines' glyphs below the top of the box.
float GlyphBottom(const std::vector<Line>& lines, const TextSettings& st) {
    // The last line counts only down to its descent, not its full line height. With ascent 24,
    // descent -6 and line height 36, two lines reach 66 rather than 72.
    float total = 0.0f, bottom = 0.0f;
    for (const Line& line : lines) {
        bottom = total + st.font->Ascent(line.size) - st.font->Descent(line.size);
        total += st.font->LineHeight(line.size) * st.lineSpacing;
    }
    return bottom;
}

bool Fits(const std::vector<Line>& lines, const TextSettings& st, glm::vec2 box) {
    // A hyphen means a word was split, so best fit goes on to a smaller size instead of accepting
    // it.
    for (const Line& line : lines)
        if (line.hyphen || line.width > box.x + 0.5f) return false;
    return GlyphBottom(lines, st) <= box.y + 0.5f;
}

// At scale 2, 10.3 becomes 10.5, a whole 21 pixels; a scale of zero leaves the value alone.
float Snap(float v, float scale) { return scale > 0.0f ? std::round(v * scale) / scale : v; }

} // namespace

float TextLayout::FitSize(std::string_view text, const TextSettings& st, glm::vec2 box) {
    if (st.maxSize <= 0.0f) return st.size;
    // Without a minimum the range is empty and the maximum is returned untested; a minimum above
    // the maximum is lowered to it.
    float lo = std::min(st.minSize > 0.0f ? st.minSize : st.maxSize, st.maxSize), hi = st.maxSize;
    if (!st.font || text.empty() || lo >= hi) return hi;
    // Every size and advance is proportional to the text's size, so the text is shaped once
    // and scaled for each size tried.
    const float shapedSize = hi;
    const std::vector<Item> shaped = Items(text, st, shapedSize);
    std::vector<Item> items;
    auto fits = [&](float size) {
        // Each try starts from the shaped original, so rounding does not build up from one scaling
        // to the next.
        items = shaped;
        const float scale = size / shapedSize;
        for (Item& it : items) {
            it.size *= scale;
            it.advance *= scale;
            it.offset *= scale;
        }
        return Fits(BreakLines(items, st, box.x, size), st, box);
    };
    if (fits(hi)) return hi;
    // When even the minimum does not fit, it is used anyway and the text overflows or breaks
    // words.
    if (!fits(lo)) return lo;
    // Fitting only gets easier as the size drops; a quarter unit is finer than a pixel.
    while (hi - lo > 0.25f) {
        // `lo` is a size that fits and `hi` one that does not, so returning `lo` is right wherever
        // the search stops. A range of 10 to 40 takes seven halvings.
        float mid = 0.5f * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

void TextLayout::Build(std::string_view text, const TextSettings& st, glm::vec2 box) {
    // The object is reused, so old results are cleared before the early return for empty text or
    // no font, which leaves no lines.
    _glyphs.clear();
    _lines = 0;
    _extent = {0.0f, 0.0f};
    _fitted = FitSize(text, st, box);
    _brokeWord = false;
    _overflows = false;
    if (!st.font || text.empty()) return;
    std::vector<Item> items = Items(text, st, _fitted);
    std::vector<Line> lines = BreakLines(items, st, box.x, _fitted);

    std::vector<float> heights;
    float total = 0.0f, kept = 0.0f;
    size_t keep = lines.size();
    for (size_t k = 0; k < lines.size(); ++k) {
        float h = st.font->LineHeight(lines[k].size) * st.lineSpacing;
        heights.push_back(h);
        // A line is dropped when its glyphs would hang below the box.
        float glyphBottom = total + st.font->Ascent(lines[k].size) - st.font->Descent(lines[k].size);
        // `keep` becomes the index of the first line that does not fit and then stays, so later
        // lines are dropped too. If the first line already hangs out, it is 0 and nothing is
        // drawn.
        if (st.truncate && keep == lines.size() && glyphBottom > box.y + 0.5f) keep = k;
        total += h;
        if (k < keep) kept = total;
        _extent.x = std::max(_extent.x, lines[k].width);
        _brokeWord = _brokeWord || lines[k].hyphen;
    }
    _extent.y = total;
    _lines = static_cast<int>(keep);
    // Measured over all lines, so text that was truncated still reports that it overflows.
    _overflows = _extent.x > box.x + 0.5f || GlyphBottom(lines, st) > box.y + 0.5f;

    glm::vec2 align = AnchorFraction(st.alignment);
    // Only the kept lines are aligned. With 40 units of text in a box of 100, middle alignment
    // leaves 30 above; text taller than the box gives a negative gap and sticks out at both ends.
    float top = (box.y - kept) * align.y;
    float y = 0.0f;
    for (size_t k = 0; k < keep; ++k) {
        const Line& line = lines[k];
        // Heights count down from the top but pens go up from the bottom, hence the subtraction:
        // box 100, gap 30 and ascent 24 put the first baseline at 46.
        float baseline = Snap(box.y - top - y - st.font->Ascent(line.size), st.pixelScale);
        float x = Snap((box.x - line.width) * align.x, st.pixelScale);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& it = items[i];
            if (it.c != ' ')
                _glyphs.push_back({it.c, it.font, it.size, it.color, glm::vec2{x, baseline} + it.offset});
            x += it.advance;
        }
        // x now stands just after the last letter. The hyphen takes that letter's font and size,
        // the same ones its width was measured with in BreakLines.
        if (line.hyphen) {
            const Item& last = items[line.end - 1];
            _glyphs.push_back({'-', last.font, last.size, last.color, {x, baseline}});
        }
        y += heights[k];
    }
}

float TextLayout::PreferredWidth(std::string_view text, const TextSettings& settings) {
    if (!settings.font || text.empty()) return 0.0f;
    TextSettings st = settings;
    st.wrap = false;
    // Under best fit there is no box to search in yet, so the text asks for the room it needs at
    // its largest size.
    float size = st.maxSize > 0.0f ? st.maxSize : st.size;
    float width = 0.0f;
    for (auto& line : BreakLines(Items(text, st, size), st, -1.0f, size))
        width = std::max(width, line.width);
    return width;
}

float TextLayout::PreferredHeight(std::string_view text, const TextSettings& settings, float wrapWidth) {
    if (!settings.font || text.empty()) return 0.0f;
    float size = settings.maxSize > 0.0f ? settings.maxSize : settings.size;
    float total = 0.0f;
    // A negative wrapWidth switches wrapping off in BreakLines even when the settings ask for it.
    for (auto& line : BreakLines(Items(text, settings, size), settings, wrapWidth, size))
        total += settings.font->LineHeight(line.size) * settings.lineSpacing;
    return total;
}

} // namespace engine
