#include "Src/Scripts/Bonuses/BlackHole.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BlackHole>("BlackHole").Base<Bonus>();

} // namespace

} // namespace Holvane
