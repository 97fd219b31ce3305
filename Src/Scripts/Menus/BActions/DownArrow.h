#pragma once
// Held, moves the controlled enemy toward the player.
#include "Src/Scripts/Menus/BActions/ArrowButton.h"

namespace Holvane {

class DownArrow : public ArrowButton {
public:
    DownArrow() : ArrowButton(ArrowDirection::Down) {}
};

} // namespace Holvane
