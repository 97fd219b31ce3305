/*
 * Only registers the type by name; its behaviour comes from ArrowButton.
 */
#include "Src/Scripts/Menus/BActions/DownArrow.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<DownArrow>("DownArrow").Base<ArrowButton>();

} // namespace

} // namespace Holvane
