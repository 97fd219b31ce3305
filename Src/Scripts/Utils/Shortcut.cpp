/*
 * Registers a component that adds nothing to its base behaviour.
 */
#include "Src/Scripts/Utils/Shortcut.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Shortcut>("Shortcut").Base<HVBehaviour>();

} // namespace

} // namespace Holvane
