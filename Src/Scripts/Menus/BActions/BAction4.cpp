/*
 * Runs the player's action and then the controller's press animation, which needs a player too and
 * is skipped without one.
 */
#include "Src/Scripts/Menus/BActions/BAction4.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BAction4>("BAction4").Base<BAction>();

} // namespace

void BAction4::Action() {
    if (Player* p = player()) p->ActionB4();
    SetTrigger("PressAction4");
}

} // namespace Holvane
