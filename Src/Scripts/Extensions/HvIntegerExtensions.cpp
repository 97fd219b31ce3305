/*
 * Builds display text for integers: ordinals by looking at the last digits, and grouped numbers by
 * walking the digits from the left.
 */
#include "Src/Scripts/Extensions/HvIntegerExtensions.h"

#include <cstdlib>

std::string HvIntegerExtensions::ToStringWithSuffix(int value) {
    std::string text = std::to_string(value);
    // The teens go first, because 11, 12 and 13 also end in 1, 2 and 3 and would otherwise get
    // "st", "nd" or "rd".
    if (text.ends_with("11") || text.ends_with("12") || text.ends_with("13")) return text + "th";
    if (text.ends_with("1")) return text + "st";
    if (text.ends_with("2")) return text + "nd";
    if (text.ends_with("3")) return text + "rd";
    return text + "th";
}

const HvIntegerExtensions::Culture& HvIntegerExtensions::DisplayCulture() {
    static const Culture culture{"en-us", ',', '-'};
    return culture;
}

std::string HvIntegerExtensions::ToDisplay(int value) {
    const Culture& culture = DisplayCulture();
    // Through long long so that the int's minimum has a magnitude.
    long long v = value;
    std::string digits = std::to_string(std::llabs(v));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three: with 1234567,
        // before the 2 (six left) and the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += culture.groupSeparator;
        out += digits[i];
    }
    return v < 0 ? std::string(1, culture.negativeSign) + out : out;
}
