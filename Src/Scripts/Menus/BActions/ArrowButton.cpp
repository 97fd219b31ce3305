/*
 * Maps each direction to a repeated player operation, a stop method and an animator bool, all held
 * in one table. A press starts the repeat and sets the bool; the release cancels the repeat, stops
 * the player and clears the bool.
 */
#include "Src/Scripts/Menus/BActions/ArrowButton.h"

#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<ArrowButton>("ArrowButton").Base<BAction>();

struct Names {
    const char* move;
    void (Player::*stop)();
    const char* press;
};

const Names& Of(ArrowDirection direction) {
    // Indexed by the enum's value, so the rows must stay in the order Up, Down, Right, Left.
    static const Names names[] = {
        {"UpArrow", &Player::StopUpArrow, "PressUpArrow"},
        {"DownArrow", &Player::StopDownArrow, "PressDownArrow"},
        {"RightArrow", &Player::StopRightArrow, "PressRightArrow"},
        {"LeftArrow", &Player::StopLeftArrow, "PressLeftArrow"},
    };
    return names[static_cast<int>(direction)];
}

} // namespace

const char* ArrowButton::MoveName(ArrowDirection direction) { return Of(direction).move; }
const char* ArrowButton::PressName(ArrowDirection direction) { return Of(direction).press; }

void ArrowButton::Action() {
    if (Player* p = player()) {
        // A second press while held restarts the repeat instead of doubling its rate.
        p->CancelInvoke(MoveName(_direction));
        // The first move has no delay and the next ones come every 0.1 s, about ten a second while
        // held.
        p->InvokeRepeating(MoveName(_direction), 0.0f, REPEAT_PERIOD);
    }
    SetBool(PressName(_direction), true);
}

void ArrowButton::Release() { ReleaseDirection(player(), _direction); }

void ArrowButton::ReleaseDirection(Player* player, ArrowDirection direction) {
    if (!player) return;
    const Names& names = Of(direction);
    // Without the cancel, the next repeat would move the enemy again after the stop.
    player->CancelInvoke(names.move);
    (player->*names.stop)();
    Character* controller = player->character.Get();
    if (engine::Animator* a = controller ? controller->animator() : nullptr) a->SetBool(names.press, false);
}

} // namespace Holvane
