/*
 * Turns tagged text into styled spans in one left-to-right scan. Parse gathers plain characters
 * until Apply accepts a tag, then closes the gathered run under the style in force before it. Open
 * styles live in a State whose vectors work as stacks, so a closing tag brings back the enclosing
 * colour or size. Strip runs the same scan and joins the texts, so both agree on what counts as a
 * tag.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine {

namespace {

// Names match exactly and in lower case, so "Red" is not found and its tag stays in the text.
constexpr std::array<std::pair<std::string_view, Color>, 13> kNamed{{
    {"black", Color::Black},
    {"white", Color::White},
    {"red", Color::Red},
    {"green", Color::Green},
    {"blue", Color::Blue},
    {"yellow", Color::Yellow},
    {"grey", Color::Gray},
    {"gray", Color::Gray},
    {"orange", Color{1.0f, 0.647f, 0.0f, 1.0f}},
    {"purple", Color{0.5f, 0.0f, 0.5f, 1.0f}},
    {"cyan", Color{0.0f, 1.0f, 1.0f, 1.0f}},
    {"magenta", Color{1.0f, 0.0f, 1.0f, 1.0f}},
    {"clear", Color::Clear},
}};

// Strips one pair of matching quotes. The length check keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v.front() == '#') return Color::FromHex(v);
    for (auto& [name, color] : kNamed)
        if (name == v) return color;
    return std::nullopt;
}

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    float size = 0.0f;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // The number must fill the whole value, so "12px" is refused. Writing the test as !(size > 0)
    // also refuses NaN.
    if (ec != std::errc() || end != v.data() + v.size() || !(size > 0.0f) || size > 1000.0f)
        return std::nullopt;
    return size;
}

// Bold needs only a depth count, since nested bold tags carry no value to restore.
struct State {
    int bold = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
};

// Applies one tag's content (between < and >); false when it is not a tag we know.
bool Apply(std::string_view tag, State& s) {
    if (tag == "b") return ++s.bold, true;
    if (tag == "/b") return s.bold > 0 ? (--s.bold, true) : false;
    if (tag == "/color") return !s.colors.empty() ? (s.colors.pop_back(), true) : false;
    if (tag == "/size") return !s.sizes.empty() ? (s.sizes.pop_back(), true) : false;
    if (tag.starts_with("color=")) {
        auto c = ParseColor(tag.substr(6));
        if (!c) return false;
        s.colors.push_back(*c);
        return true;
    }
    if (tag.starts_with("size=")) {
        auto size = ParseSize(tag.substr(5));
        if (!size) return false;
        s.sizes.push_back(*size);
        return true;
    }
    return false;
}

} // namespace

std::vector<RichSpan> RichText::Parse(std::string_view text) {
    std::vector<RichSpan> spans;
    State state;
    std::string literal;
    auto flush = [&] {
        if (literal.empty()) return;
        RichSpan span{std::move(literal), state.bold > 0, std::nullopt, std::nullopt};
        if (!state.colors.empty()) span.color = state.colors.back();
        if (!state.sizes.empty()) span.size = state.sizes.back();
        // A tag pair with nothing inside should not split the text: "a<b></b>c" gives the single
        // span "ac", because both runs have the same style.
        if (!spans.empty() && spans.back().bold == span.bold && spans.back().color == span.color &&
            spans.back().size == span.size)
            spans.back().text += span.text;
        else
            spans.push_back(std::move(span));
        // A moved-from string has unspecified contents, so it is emptied before more text is
        // gathered.
        literal.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t reopen = text.find('<', i + 1);
            // Another '<' before the '>' makes this one plain text. In "1 < 2 <b>x" the first '<'
            // is kept and the scan still finds the bold tag.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                State before = state;
                std::string_view tag = text.substr(i + 1, close - i - 1);
                // The tag is tried on a copy, so a refused one leaves the current style untouched.
                State trial = state;
                if (Apply(tag, trial)) {
                    state = before; // spans before the tag keep the old style
                    flush();
                    state = std::move(trial);
                    i = close + 1;
                    continue;
                }
            }
        }
        literal += text[i++];
    }
    flush();
    return spans;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (auto& span : Parse(text))
        out += span.text;
    return out;
}

} // namespace engine
