/*
 * The player gets the action before the controller's trigger fires, and a missing player turns the
 * press into nothing.
 */
#include "Src/Scripts/Menus/BActions/BAction3.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BAction3>("BAction3").Base<BAction>();

} // namespace

void BAction3::Action() {
    if (Player* p = player()) p->ActionB3();
    SetTrigger("PressAction3");
}

} // namespace Holvane
