/*
 * Registers the horizontal group for reflection, based on the shared row-or-column group.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
const auto reg =
    Reflect<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

} // namespace engine
