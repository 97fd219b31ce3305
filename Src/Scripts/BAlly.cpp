/*
 * Forwards a press to Player::ActionAlly if there is a player; the PressAction3 trigger is set
 * either way.
 */
#include "Src/Scripts/BAlly.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BAlly>("BAlly").Base<BAction>();

} // namespace

void BAlly::Action() {
    if (Player* p = player()) p->ActionAlly();
    SetTrigger("PressAction3");
}

} // namespace Holvane
