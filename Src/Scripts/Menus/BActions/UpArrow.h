#pragma once
// Held, moves the controlled enemy away from the player.
#include "Src/Scripts/Menus/BActions/ArrowButton.h"

namespace Holvane {

class UpArrow : public ArrowButton {
public:
    UpArrow() : ArrowButton(ArrowDirection::Up) {}
};

} // namespace Holvane
