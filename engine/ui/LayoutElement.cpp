#include "engine/ui/LayoutElement.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
const auto reg = Reflect<LayoutElement>("LayoutElement").Base<Behaviour>();
}

} // namespace engine
