#pragma once
// Number formatting for integers.
#include <string>

class HvIntegerExtensions {
public:
    HvIntegerExtensions() = delete;

    // English ordinal: 1st, 2nd, 3rd, 4th, 11th, 21st, 112th.
    static std::string ToStringWithSuffix(int value);
    // Thousands separators in the "en-us" culture, no decimals: 1234567 gives "1,234,567".
    static std::string ToDisplay(int value);

private:
    struct Culture {
        std::string name;
        char groupSeparator;
        char negativeSign;
    };
    static const Culture& DisplayCulture();
};
