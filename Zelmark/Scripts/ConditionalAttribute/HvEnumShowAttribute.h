#pragma once
// Shows the marked member only while the named enum member is one of the given values,
// kept as their registered names (the plain number for an unnamed value).
#include "engine/core/PropertyAttribute.h"
#include "engine/core/Registry.h"

#include <initializer_list>
#include <string>
#include <vector>

class HvEnumShowAttribute : public engine::PropertyAttribute {
public:
    std::string ConditionalSourceField;
    std::vector<std::string> ShowWhenEqualToValues;
    bool IsReadOnly = false;

    template <class E>
    requires std::is_enum_v<E> HvEnumShowAttribute(std::string conditionalSourceField,
                                                   std::initializer_list<E> values)
        : HvEnumShowAttribute(std::move(conditionalSourceField), false, values) {}

    template <class E>
    requires std::is_enum_v<E> HvEnumShowAttribute(std::string conditionalSourceField, bool isReadOnly,
                                                   std::initializer_list<E> values)
        : ConditionalSourceField(std::move(conditionalSourceField)), IsReadOnly(isReadOnly) {
        for (E v : values)
            ShowWhenEqualToValues.push_back(
                NameOf(engine::Registry::FindEnum(typeid(E)), static_cast<int>(v)));
    }

private:
    static std::string NameOf(const engine::EnumInfo* info, int value);
};
