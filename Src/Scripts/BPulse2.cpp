/*
 * Requests Player::ActionPulse on a press and sets PressAction6, the latter even when there is no
 * player.
 */
#include "Src/Scripts/BPulse2.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BPulse2>("BPulse2").Base<BAction>();

} // namespace

void BPulse2::Action() {
    if (Player* p = player()) p->ActionPulse();
    SetTrigger("PressAction6");
}

} // namespace Holvane
