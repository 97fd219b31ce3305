/*
 * Calls the player's ActionExplodeHeadButton if there is a player, then sets PressAction3 whether
 * or not there was one.
 */
#include "Src/Scripts/BExplodeHEad.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BExplodeHEad>("BExplodeHEad").Base<BAction>();

} // namespace

void BExplodeHEad::Action() {
    if (Player* p = player()) p->ActionExplodeHeadButton();
    SetTrigger("PressAction3");
}

} // namespace Holvane
