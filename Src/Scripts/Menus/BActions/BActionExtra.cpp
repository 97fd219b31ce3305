/*
 * Forwards the press to the player and then animates the controller's button, whether or not the
 * player's action had an effect.
 */
#include "Src/Scripts/Menus/BActions/BActionExtra.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BActionExtra>("BActionExtra").Base<BAction>();

} // namespace

void BActionExtra::Action() {
    if (Player* p = player()) p->ActionExtra();
    SetTrigger("PressActionExtra");
}

} // namespace Holvane
