/*
 * Registers MmpBaseManager with the engine's reflection, with BaseManager as its base.
 */
#include "Zelmark/Scripts/Mmp/MmpBaseManager.h"

#include "engine/core/Registry.h"

namespace Holvane::Zelmark {

namespace {

const auto reg = engine::Reflect<MmpBaseManager>("MmpBaseManager").Base<BaseManager>();

} // namespace

} // namespace Holvane::Zelmark
