/*
 * Asks the player for its action first and the controller's animation second; both are skipped
 * when there is no player.
 */
#include "Src/Scripts/Menus/BActions/BAction2.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BAction2>("BAction2").Base<BAction>();

} // namespace

void BAction2::Action() {
    if (Player* p = player()) p->ActionB2();
    SetTrigger("PressAction2");
}

} // namespace Holvane
