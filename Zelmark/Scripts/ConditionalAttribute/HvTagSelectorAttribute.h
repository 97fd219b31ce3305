#pragma once
// Edits the marked member with a choice of the project's tags.
#include "engine/core/PropertyAttribute.h"

class HvTagSelectorAttribute : public engine::PropertyAttribute {
public:
    bool UseDefaultTagFieldDrawer = false;
};
