#pragma once
// Shows the marked member only while the named predicate member yields true.
#include "engine/core/PropertyAttribute.h"

#include <string>

class HvPredicateShowAttribute : public engine::PropertyAttribute {
public:
    std::string Predicate;
    bool IsReadOnly = false;

    HvPredicateShowAttribute(std::string predicate, bool isReadOnly)
        : Predicate(std::move(predicate)), IsReadOnly(isReadOnly) {}
};
