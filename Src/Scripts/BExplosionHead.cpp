/*
 * Shares ActionExplodeHeadButton with BExplodeHEad and differs in its trigger, PressAction5, which
 * is set even without a player.
 */
#include "Src/Scripts/BExplosionHead.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BExplosionHead>("BExplosionHead").Base<BAction>();

} // namespace

void BExplosionHead::Action() {
    if (Player* p = player()) p->ActionExplodeHeadButton();
    SetTrigger("PressAction5");
}

} // namespace Holvane
