/*
 * Carries a display condition as plain data: a member name and the bool it is compared with.
 */
#pragma once
// Shows the marked member only while the named bool member equals the given value.
#include "engine/core/PropertyAttribute.h"

#include <string>

class HvBoolShowAttribute : public engine::PropertyAttribute {
public:
    std::string ConditionalSourceField = "";
    bool ShowWhenEqualToValue = false;
    bool IsReadOnly = false;

    HvBoolShowAttribute(std::string conditionalSourceField, bool showWhenEqualToValue)
        : ConditionalSourceField(std::move(conditionalSourceField)),
          ShowWhenEqualToValue(showWhenEqualToValue) {}
    // Here the second argument is the read-only flag and the comparison value moves to third:
    // ("x", true, false) means read-only and shown while x is false.
    HvBoolShowAttribute(std::string conditionalSourceField, bool isReadOnly, bool showWhenEqualToValue)
        : ConditionalSourceField(std::move(conditionalSourceField)),
          ShowWhenEqualToValue(showWhenEqualToValue), IsReadOnly(isReadOnly) {}
};
