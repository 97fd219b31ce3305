#pragma once
// Shows the marked member without letting it be edited.
#include "engine/core/PropertyAttribute.h"

class HvReadOnlyAttribute : public engine::PropertyAttribute {};
