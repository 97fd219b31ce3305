/*
 * Registers VerticalLayoutGroup with the reflection registry, with HorizontalOrVerticalLayoutGroup
 * as its base, during static initialisation.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
const auto reg = Reflect<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

} // namespace engine
