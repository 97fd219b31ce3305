/*
 * Registers the marker component and its base with the engine's reflection.
 */
#include "Src/Scripts/IInteractor.h"

#include "engine/core/Registry.h"

namespace {

const auto reg = engine::Reflect<IInteractor>("IInteractor").Base<engine::Behaviour>();

} // namespace
