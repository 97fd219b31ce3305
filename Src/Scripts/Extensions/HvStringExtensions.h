#pragma once
// Text conversions: colours, capitals, spaced words, camel case, enumerator labels.
#include "engine/core/Color.h"

#include <string>
#include <string_view>

class HvStringExtensions {
public:
    HvStringExtensions() = delete;

    // HTML notation: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red",
    // "teal"...). Anything else: transparent black, with a log line.
    static engine::Color ToColor(std::string_view text);
    static std::string ToCapitalize(std::string_view text);
    // "PlayerName" gives "Player Name".
    static std::string AddSpacesToSentence(std::string_view text);
    // "PlayerName" and "player name" give "playerName".
    static std::string ToCamelCase(std::string_view text);
    // "LevelFinished" gives "Level finished".
    static std::string EnumToString(std::string_view text);
};
