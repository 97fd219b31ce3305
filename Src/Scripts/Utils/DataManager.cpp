#include "Src/Scripts/Utils/DataManager.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<DataManager>("DataManager").Base<HVBehaviour>().Order(-1);

} // namespace

} // namespace Holvane
