/*
 * Turns a float of seconds into clock text by clamping it to the int range, then splitting it into
 * minutes and seconds.
 */
#include "Src/Scripts/Extensions/HvFloatExtensions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

std::string HvFloatExtensions::ToStringTime(float seconds) {
    // NaN and values beyond an int read as 0 and the int's bounds instead of overflowing.
    long long s = 0;
    if (std::isfinite(seconds))
        s = static_cast<long long>(
            std::fmax(std::fmin(seconds, static_cast<float>(std::numeric_limits<int>::max())),
                      static_cast<float>(std::numeric_limits<int>::min())));
    // Division and remainder both truncate toward zero, so each part carries its own sign: -75
    // splits into -1 and -15.
    long long minutes = s / 60;
    long long rest = s % 60;
    auto part = [](long long v) {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%02lld", v < 0 ? -v : v);
        return (v < 0 ? std::string("-") : std::string()) + digits;
    };
    return part(minutes) + ":" + part(rest);
}
