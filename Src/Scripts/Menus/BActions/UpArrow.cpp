/*
 * Holds just the registration; ArrowButton supplies all the behaviour.
 */
#include "Src/Scripts/Menus/BActions/UpArrow.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<UpArrow>("UpArrow").Base<ArrowButton>();

} // namespace

} // namespace Holvane
