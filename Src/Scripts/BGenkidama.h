#pragma once
// Turns the controlled enemy into an energy ball.
#include "Src/Scripts/Menus/BActions/BAction.h"

class BGenkidama : public Holvane::BAction {
public:
    void Action() override;
};
