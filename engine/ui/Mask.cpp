#include "engine/ui/Mask.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {
const auto reg = Reflect<Mask>("Mask").Base<Behaviour>();
}

} // namespace engine
