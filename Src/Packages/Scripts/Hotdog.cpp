/*
 * Neither switch calls the Bonus version, so this bonus leaves the character's extra button alone.
 */
#include "Src/Packages/Scripts/Hotdog.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Hotdog>("Hotdog").Base<Bonus>();

} // namespace

void Hotdog::Activate() { engine::Log::Info("hotdog activated"); }

void Hotdog::Deactivate() { engine::Log::Info("hotdog deactivated"); }

} // namespace Holvane
