#include "Src/Scripts/Cam.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Cam>("Cam").Base<HVBehaviour>();

} // namespace

} // namespace Holvane
