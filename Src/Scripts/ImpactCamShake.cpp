#include "Src/Scripts/ImpactCamShake.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<ImpactCamShake>("ImpactCamShake")
                     .Base<HVBehaviour>()
                     .Field("oneTimeOnly", &ImpactCamShake::oneTimeOnly);

} // namespace

} // namespace Holvane
