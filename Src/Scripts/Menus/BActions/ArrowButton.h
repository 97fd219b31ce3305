#pragma once
// Base of the four arrows: held, the player moves the controlled enemy again every 0.1 s of
// game time; released, the enemy stops.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class Player;

// In the four-way pad's order.
enum class ArrowDirection : int { Up = 0, Down = 1, Right = 2, Left = 3 };

class ArrowButton : public BAction {
public:
    static constexpr float REPEAT_PERIOD = 0.1f;

    ArrowDirection Direction() const { return _direction; }
    void Action() override;
    void Release() override;

    // The release alone, for a pad that holds the arrows without pressing them.
    static void ReleaseDirection(Player* player, ArrowDirection direction);
    // The player's repeated operation for the direction, e.g. "UpArrow".
    static const char* MoveName(ArrowDirection direction);
    // The controller's animator bool for the direction, e.g. "PressUpArrow".
    static const char* PressName(ArrowDirection direction);

protected:
    explicit ArrowButton(ArrowDirection direction) : _direction(direction) {}

private:
    ArrowDirection _direction;
};

} // namespace Holvane
