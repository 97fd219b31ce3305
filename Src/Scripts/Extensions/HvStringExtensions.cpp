/*
 * Turns text into colours and recases words for code and labels. ToColor sends both notations
 * through ParseHex, a name being first swapped for its hex entry in kNamedColors. The word
 * conversions build on one another: AddSpacesToSentence finds the boundaries, then ToCamelCase or
 * EnumToString changes the capitals.
 */
#include "Src/Scripts/Extensions/HvStringExtensions.h"

#include "engine/core/Log.h"

#include <array>
#include <cctype>
#include <utility>

namespace {

// The cast to unsigned char matters here and in Lower: the C functions are undefined for negative
// values, which a signed char gives for bytes above 127.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Gives 0 to 15 for a digit in either case, and -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

const std::array<std::pair<std::string_view, std::string_view>, 22> kNamedColors{{
    {"red", "#FF0000"},       {"cyan", "#00FFFF"},    {"blue", "#0000FF"},   {"darkblue", "#0000A0"},
    {"lightblue", "#ADD8E6"}, {"purple", "#800080"},  {"yellow", "#FFFF00"}, {"lime", "#00FF00"},
    {"fuchsia", "#FF00FF"},   {"white", "#FFFFFF"},   {"silver", "#C0C0C0"}, {"grey", "#808080"},
    {"black", "#000000"},     {"orange", "#FFA500"},  {"brown", "#A52A2A"},  {"maroon", "#800000"},
    {"green", "#008000"},     {"olive", "#808000"},   {"navy", "#000080"},   {"teal", "#008080"},
    {"aqua", "#00FFFF"},      {"magenta", "#FF00FF"},
}};

// Takes the digits without the '#'. `out` is written only once every digit has been read, so a
// failure leaves it untouched.
bool ParseHex(std::string_view hex, engine::Color& out) {
    // Alpha starts at 1, so the three and six digit forms come out opaque.
    std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
    bool shortForm = hex.size() == 3 || hex.size() == 4;
    if (!shortForm && hex.size() != 6 && hex.size() != 8) return false;
    size_t count = shortForm ? hex.size() : hex.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        int value = 0;
        if (shortForm) {
            int d = HexDigit(hex[i]);
            if (d < 0) return false;
            // Times 17 repeats the digit: 8 gives 136, the same as "88", and f gives 255.
            value = d * 17;
        } else {
            int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            value = hi * 16 + lo;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace

engine::Color HvStringExtensions::ToColor(std::string_view text) {
    engine::Color color = engine::Color::Clear;
    if (text.starts_with('#')) {
        // A malformed code falls through to the warning below.
        if (ParseHex(text.substr(1), color)) return color;
    } else {
        std::string lower;
        for (char c : text)
            lower += Lower(c);
        for (const auto& [name, hex] : kNamedColors)
            if (lower == name && ParseHex(hex.substr(1), color)) return color;
    }
    engine::Log::Warning("[HvStringExtensions] Not a colour: \"" + std::string(text) + "\"");
    return engine::Color::Clear;
}

std::string HvStringExtensions::ToCapitalize(std::string_view text) {
    if (text.empty()) return {};
    std::string out(text);
    out[0] = Upper(out[0]);
    return out;
}

std::string HvStringExtensions::AddSpacesToSentence(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Only a lower-case letter followed by a capital is split, so "HTMLPage" and "Level2Boss"
        // stay whole.
        if (i + 1 < text.size() && IsLower(text[i]) && IsUpper(text[i + 1])) out += ' ';
    }
    return out;
}

// Only first letters change; the rest of a word keeps its case, so "PLAYER" gives "pLAYER".
std::string HvStringExtensions::ToCamelCase(std::string_view text) {
    if (text.empty()) return {};
    std::string spaced = AddSpacesToSentence(text);
    std::string out;
    size_t start = 0;
    while (start <= spaced.size()) {
        size_t end = spaced.find(' ', start);
        if (end == std::string::npos) end = spaced.size();
        // Doubled or trailing spaces give an empty piece here, which ToCapitalize returns as
        // empty, so they simply vanish.
        out += ToCapitalize(std::string_view(spaced).substr(start, end - start));
        start = end + 1;
    }
    // Text made only of spaces leaves nothing to index, hence the test.
    if (!out.empty()) out[0] = Lower(out[0]);
    return out;
}

std::string HvStringExtensions::EnumToString(std::string_view text) {
    if (text.empty()) return {};
    std::string out = AddSpacesToSentence(text);
    for (char& c : out)
        c = Lower(c);
    out[0] = Upper(out[0]);
    return out;
}
