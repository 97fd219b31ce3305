#pragma once
// Edits the marked member with a choice of the project's sorting layers.
#include "engine/core/PropertyAttribute.h"

class HvSortingLayerSelectorAttribute : public engine::PropertyAttribute {};
