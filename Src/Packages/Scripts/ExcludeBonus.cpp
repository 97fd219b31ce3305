/*
 * Registers ExcludeBonus and its key list with the engine by name; the list is read by
 * BonusModule::DoReset.
 */
#include "Src/Packages/Scripts/ExcludeBonus.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<ExcludeBonus>("ExcludeBonus")
                     .Base<HVBehaviour>()
                     .Field("bonuses", &ExcludeBonus::bonuses);

} // namespace

} // namespace Holvane
