/*
 * Makes Character known to the engine's reflection under its own name, with its CTAs list as a
 * field.
 */
#include "Src/Scripts/Player/Character.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Character>("Character").Base<HVBehaviour>().Field("CTAs", &Character::CTAs);

} // namespace

} // namespace Holvane
