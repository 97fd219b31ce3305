/*
 * Asks the player, when one exists, for ActionAlly as BAlly does, but sets the PressAction4
 * trigger.
 */
#include "Src/Scripts/BAlly2.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BAlly2>("BAlly2").Base<BAction>();

} // namespace

void BAlly2::Action() {
    if (Player* p = player()) p->ActionAlly();
    SetTrigger("PressAction4");
}

} // namespace Holvane
