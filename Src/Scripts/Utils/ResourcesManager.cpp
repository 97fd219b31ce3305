#include "Src/Scripts/Utils/ResourcesManager.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<ResourcesManager>("ResourcesManager").Base<HVBehaviour>().Order(-1);

} // namespace

} // namespace Holvane
