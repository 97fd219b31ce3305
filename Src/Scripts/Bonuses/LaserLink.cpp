#include "Src/Scripts/Bonuses/LaserLink.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<LaserLink>("LaserLink").Base<Bonus>();

} // namespace

} // namespace Holvane
