/*
 * Hands the press to Player::ActionPause, leaving out just that call when no player exists;
 * PressAction4 is set regardless.
 */
#include "Src/Scripts/BPause.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BPause>("BPause").Base<BAction>();

} // namespace

void BPause::Action() {
    if (Player* p = player()) p->ActionPause();
    SetTrigger("PressAction4");
}

} // namespace Holvane
