/*
 * Registers the type with ArrowButton as base, which does the work.
 */
#include "Src/Scripts/Menus/BActions/RightArrow.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<RightArrow>("RightArrow").Base<ArrowButton>();

} // namespace

} // namespace Holvane
