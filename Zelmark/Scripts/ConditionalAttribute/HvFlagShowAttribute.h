#pragma once
// Shows the marked member only while the named flags member equals one of the given values,
// kept as their integers.
#include "engine/core/PropertyAttribute.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

class HvFlagShowAttribute : public engine::PropertyAttribute {
public:
    std::string ConditionalSourceField;
    std::vector<int> ShowWhenEqualToValues;
    bool IsReadOnly = false;

    template <class E>
    requires std::is_enum_v<E> HvFlagShowAttribute(std::string conditionalSourceField,
                                                   std::initializer_list<E> values)
        : HvFlagShowAttribute(std::move(conditionalSourceField), false, values) {}

    template <class E>
    requires std::is_enum_v<E> HvFlagShowAttribute(std::string conditionalSourceField, bool isReadOnly,
                                                   std::initializer_list<E> values)
        : ConditionalSourceField(std::move(conditionalSourceField)), IsReadOnly(isReadOnly) {
        for (E v : values)
            ShowWhenEqualToValues.push_back(static_cast<int>(v));
    }
};
