/*
 * Takes a press only while the game is playing, then keeps the player's using-button mark set
 * until LetGo clears it. Finger up and disabling both lead to LetGo, which also runs the
 * subclass's Release. The animator helpers look the controller up on each call, and do nothing
 * when there is no player, controller or animator.
 */
#include "Src/Scripts/Menus/BActions/BAction.h"

#include "Src/Scripts/Game.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<BAction>("BAction").Base<HVBehaviour>();

} // namespace

void BAction::OnPointerDown(engine::PointerEventData&) {
    Game* g = game();
    if (!g || g->state() != Game::States::Playing) return;
    Action();
    _heldSincePlay = true;
    if (Player* p = player()) p->SetUsingButton(true);
}

void BAction::OnPointerUp(engine::PointerEventData&) {
    Game* g = game();
    const bool playing = g && g->state() == Game::States::Playing;
    // During play a finger up runs the release even with no press recorded; outside play it needs
    // a press taken during play.
    if (!playing && !_heldSincePlay) return;
    LetGo();
}

void BAction::OnDisable() {
    if (_heldSincePlay && !engine::Runtime::IsQuitting()) LetGo();
}

void BAction::LetGo() {
    // Cleared before Release, so a disable set off from inside it finds nothing held and does not
    // release twice.
    _heldSincePlay = false;
    Release();
    if (Player* p = player()) p->SetUsingButton(false);
}

engine::Animator* BAction::ControllerAnimator() const {
    Player* p = player();
    Character* controller = p ? p->character.Get() : nullptr;
    return controller ? controller->animator() : nullptr;
}

void BAction::SetTrigger(std::string_view name) const {
    if (engine::Animator* a = ControllerAnimator()) a->SetTrigger(name);
}

void BAction::SetBool(std::string_view name, bool value) const {
    if (engine::Animator* a = ControllerAnimator()) a->SetBool(name, value);
}

} // namespace Holvane
