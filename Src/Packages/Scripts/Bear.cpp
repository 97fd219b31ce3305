/*
 * Both overrides only write a log line and skip the Bonus versions, so the character's extra
 * button is untouched.
 */
#include "Src/Packages/Scripts/Bear.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Bear>("Bear").Base<Bonus>();

} // namespace

void Bear::Activate() { engine::Log::Info("bear activated"); }

void Bear::Deactivate() { engine::Log::Info("bear deactivated"); }

} // namespace Holvane
