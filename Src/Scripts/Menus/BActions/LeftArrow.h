#pragma once
// Held, moves the controlled enemy to the player's left.
#include "Src/Scripts/Menus/BActions/ArrowButton.h"

namespace Holvane {

class LeftArrow : public ArrowButton {
public:
    LeftArrow() : ArrowButton(ArrowDirection::Left) {}
};

} // namespace Holvane
