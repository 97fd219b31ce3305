/*
 * Registers Mask for reflection, so that showMaskGraphic can be read and set by name.
 */
#include "engine/ui/Mask.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
const auto reg = Reflect<Mask>("Mask").Base<Behaviour>().Property("showMaskGraphic", &Mask::ShowMaskGraphic,
                                                                  &Mask::SetShowMaskGraphic);
}

} // namespace engine
