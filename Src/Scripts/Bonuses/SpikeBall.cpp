#include "Src/Scripts/Bonuses/SpikeBall.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<SpikeBall>("SpikeBall").Base<Bonus>();

} // namespace

} // namespace Holvane
