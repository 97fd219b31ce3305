#pragma once
// Number formatting for floats.
#include <string>

class HvFloatExtensions {
public:
    HvFloatExtensions() = delete;

    // Whole seconds as "mm:ss", minutes not capped: 75.9 gives "01:15".
    static std::string ToStringTime(float seconds);
};
