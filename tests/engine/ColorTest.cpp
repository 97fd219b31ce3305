/*
 * Checks that Color::FromHex accepts only well-formed strings and that Color::Lerp clamps its
 * factor to 0..1.
 */
#include "engine/core/Color.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Color, FromHexReadsSixOrEightDigitsAndRejectsTheRest) {
    EXPECT_EQ(Color::FromHex("#FF0000"), Color::Red);
    // Digits may be of either case, and the last pair is alpha: 0x80 is 128 out of 255.
    EXPECT_EQ(Color::FromHex("#00ff0080"), (Color{0, 1, 0, 128 / 255.0f}));
    EXPECT_EQ(Color::FromHex("#FFFFFF00"), Color::White.WithAlpha(0));
    for (const char* bad : {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000FF00", " #FF0000"})
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << '"' << bad << '"';
}

TEST(Color, LerpClampsAndMixesEveryChannel) {
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Lerp(Color::Clear, Color::Red, 2.0f), Color::Red);
    EXPECT_EQ(Color::Lerp(Color::Clear, Color::Red, -1.0f), Color::Clear);
}
