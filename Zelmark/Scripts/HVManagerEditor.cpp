/*
 * Registers HVManagerEditor with the engine's reflection as a plain engine::Behaviour, adding no
 * behaviour.
 */
#include "Zelmark/Scripts/HVManagerEditor.h"

#include "engine/core/Registry.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<HVManagerEditor>("HVManagerEditor").Base<engine::Behaviour>();

} // namespace

} // namespace Holvane::Zelmark
