/*
 * Hands the press to the player, then fires the controller's press trigger; without a player
 * neither step does anything.
 */
#include "Src/Scripts/Menus/BActions/BAction1.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BAction1>("BAction1").Base<BAction>();

} // namespace

void BAction1::Action() {
    if (Player* p = player()) p->ActionB1(8);
    SetTrigger("PressAction1");
}

} // namespace Holvane
