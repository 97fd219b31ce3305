#pragma once
// Held, moves the controlled enemy to the player's right.
#include "Src/Scripts/Menus/BActions/ArrowButton.h"

namespace Holvane {

class RightArrow : public ArrowButton {
public:
    RightArrow() : ArrowButton(ArrowDirection::Right) {}
};

} // namespace Holvane
