#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Item {
    char32_t c;
    const Font* font;
    float size;
    Color color;
    float advance;
};

struct Line {
    size_t begin, end; // items
    float width;       // without trailing spaces
    float size;        // the largest size on the line
};

// One code point from UTF-8; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return b;
    }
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

std::vector<Item> Items(std::string_view text, const TextSettings& st) {
    std::vector<Item> items;
    if (!st.font) return items;
    auto add = [&](std::string_view run, const Font* font, float size, Color color) {
        for (size_t i = 0; i < run.size();) {
            char32_t c = NextCodePoint(run, i);
            if (c == '\r') continue;
            if (c == '\t') c = ' ';
            float advance = c == '\n' ? 0.0f : font->Advance(c, size);
            if (!items.empty() && items.back().font == font && items.back().size == size && c != '\n' &&
                items.back().c != '\n')
                advance += font->Kerning(items.back().c, c, size);
            items.push_back({c, font, size, color, advance});
        }
    };
    if (!st.richText) {
        add(text, st.font, st.size, st.color);
        return items;
    }
    for (auto& span : RichText::Parse(text))
        add(span.text, span.bold ? &st.font->Bold() : st.font, span.size.value_or(st.size),
            span.color.value_or(st.color));
    return items;
}

std::vector<Line> BreakLines(const std::vector<Item>& items, const TextSettings& st, float maxWidth) {
    std::vector<Line> lines;
    auto close = [&](size_t begin, size_t end) {
        Line line{begin, end, 0.0f, 0.0f};
        size_t last = end;
        while (last > begin && items[last - 1].c == ' ')
            --last;
        for (size_t k = begin; k < end; ++k) {
            if (k < last) line.width += items[k].advance;
            line.size = std::max(line.size, items[k].size);
        }
        if (line.size == 0.0f) line.size = st.size;
        lines.push_back(line);
    };
    bool wrap = st.wrap && maxWidth >= 0.0f;
    size_t begin = 0, breakAt = SIZE_MAX;
    float x = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.c == '\n') {
            close(begin, i);
            begin = i + 1;
            breakAt = SIZE_MAX;
            x = 0.0f;
            continue;
        }
        if (wrap && it.c != ' ' && i > begin && x + it.advance > maxWidth + 1e-3f) {
            size_t next = i;
            if (breakAt != SIZE_MAX && breakAt >= begin) {
                close(begin, breakAt);
                next = breakAt + 1;
            } else {
                close(begin, i);
            }
            begin = next;
            breakAt = SIZE_MAX;
            x = 0.0f;
            for (size_t k = begin; k < i; ++k)
                x += items[k].advance;
        }
        if (it.c == ' ') breakAt = i;
        x += it.advance;
    }
    close(begin, items.size());
    return lines;
}

float Snap(float v, float scale) { return scale > 0.0f ? std::round(v * scale) / scale : v; }

} // namespace

void TextLayout::Build(std::string_view text, const TextSettings& st, glm::vec2 box) {
    _glyphs.clear();
    _lines = 0;
    _extent = {0.0f, 0.0f};
    if (!st.font || text.empty()) return;
    std::vector<Item> items = Items(text, st);
    std::vector<Line> lines = BreakLines(items, st, box.x);

    std::vector<float> heights;
    float total = 0.0f, kept = 0.0f;
    size_t keep = lines.size();
    for (size_t k = 0; k < lines.size(); ++k) {
        float h = st.font->LineHeight(lines[k].size) * st.lineSpacing;
        heights.push_back(h);
        // A line is dropped when its glyphs would hang below the box.
        float glyphBottom = total + st.font->Ascent(lines[k].size) - st.font->Descent(lines[k].size);
        if (st.truncate && keep == lines.size() && glyphBottom > box.y + 0.5f) keep = k;
        total += h;
        if (k < keep) kept = total;
        _extent.x = std::max(_extent.x, lines[k].width);
    }
    _extent.y = total;
    _lines = static_cast<int>(keep);

    glm::vec2 align = AnchorFraction(st.alignment);
    float top = (box.y - kept) * align.y;
    float y = 0.0f;
    for (size_t k = 0; k < keep; ++k) {
        const Line& line = lines[k];
        float baseline = Snap(box.y - top - y - st.font->Ascent(line.size), st.pixelScale);
        float x = Snap((box.x - line.width) * align.x, st.pixelScale);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& it = items[i];
            if (it.c != ' ') _glyphs.push_back({it.c, it.font, it.size, it.color, {x, baseline}});
            x += it.advance;
        }
        y += heights[k];
    }
}

float TextLayout::PreferredWidth(std::string_view text, const TextSettings& settings) {
    if (!settings.font || text.empty()) return 0.0f;
    TextSettings st = settings;
    st.wrap = false;
    float width = 0.0f;
    for (auto& line : BreakLines(Items(text, st), st, -1.0f))
        width = std::max(width, line.width);
    return width;
}

float TextLayout::PreferredHeight(std::string_view text, const TextSettings& settings, float wrapWidth) {
    if (!settings.font || text.empty()) return 0.0f;
    float total = 0.0f;
    for (auto& line : BreakLines(Items(text, settings), settings, wrapWidth))
        total += settings.font->LineHeight(line.size) * settings.lineSpacing;
    return total;
}

} // namespace engine
