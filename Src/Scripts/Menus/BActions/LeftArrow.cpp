/*
 * Adds only the reflection entry; holding and moving are ArrowButton's work.
 */
#include "Src/Scripts/Menus/BActions/LeftArrow.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<LeftArrow>("LeftArrow").Base<ArrowButton>();

} // namespace

} // namespace Holvane
