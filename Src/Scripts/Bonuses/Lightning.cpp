#include "Src/Scripts/Bonuses/Lightning.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Lightning>("Lightning").Base<Bonus>();

} // namespace

} // namespace Holvane
