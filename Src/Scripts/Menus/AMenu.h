#pragma once
// Base of the game's screens and of the bonus offer: a screen is shown and hidden by
// activating its scene object.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class AMenu : public HVBehaviour {
public:
    // Only screens derived from it are made.
    ~AMenu() override = 0;

    virtual void Display();
    virtual void Hide();
};

} // namespace Holvane
