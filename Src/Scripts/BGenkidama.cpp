/*
 * Starts the player's ActionGenkidama, skipped when there is no player, and sets PressAction2 in
 * both cases.
 */
#include "Src/Scripts/BGenkidama.h"

#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"

namespace {

const auto reg = engine::Reflect<BGenkidama>("BGenkidama").Base<Holvane::BAction>();

} // namespace

void BGenkidama::Action() {
    if (Holvane::Player* p = player()) p->ActionGenkidama();
    SetTrigger("PressAction2");
}
