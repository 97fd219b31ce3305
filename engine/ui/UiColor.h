/*
 * An RGBA colour held as four floats, opaque black by default, with named constants, a linear
 * blend and a hex parser. The blend and WithAlpha return new values and leave their inputs alone.
 * Channels are not clamped, so values outside 0..1 are kept.
 */
#pragma once
// Stand-in for engine/core/Color.h until that header reaches main: the same struct, so
// switching is a one-line include change.
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static const Color White;
    static const Color Black;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Gray;
    static const Color Clear;

    bool operator==(const Color&) const = default;

    static Color Lerp(const Color& from, const Color& to, float t);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // "#RRGGBB" or "#RRGGBBAA", either case; nothing on anything else.
    static std::optional<Color> FromHex(std::string_view text);
};

// Defined after the struct because Color is still incomplete inside its own body; inline lets many
// source files include these definitions.
inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

inline Color Color::Lerp(const Color& from, const Color& to, float t) {
    // A t of 1.5 counts as 1 and a negative one as 0. From Black to White, 0.25 gives 0.25 in each
    // colour channel.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

inline std::optional<Color> Color::FromHex(std::string_view text) {
    // The length test also rejects empty text before text[0] is read.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = nibble(text[i + 1]);
        int lo = i + 2 < text.size() ? nibble(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        // "#3D85F5" starts with the digits 3 and 13, so red is 61 / 255, about 0.24. With no
        // fourth pair, alpha keeps its 1.
        parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

} // namespace engine
