#include "Src/Scripts/Game.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Game>("Game").Base<HVBehaviour>();

} // namespace

} // namespace Holvane
