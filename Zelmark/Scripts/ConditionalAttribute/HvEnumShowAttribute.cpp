/*
 * Finds an enum value's name by linear search; among duplicate values the first listed wins.
 */
#include "Zelmark/Scripts/ConditionalAttribute/HvEnumShowAttribute.h"

std::string HvEnumShowAttribute::NameOf(const engine::EnumInfo* info, int value) {
    if (info)
        for (const auto& [name, v] : info->values)
            if (v == value) return name;
    return std::to_string(value);
}
