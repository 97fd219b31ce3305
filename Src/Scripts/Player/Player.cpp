#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Player>("Player").Base<HVBehaviour>();

} // namespace

} // namespace Holvane
