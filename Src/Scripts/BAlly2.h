#pragma once
// Turns the controlled enemy into an ally, from the fourth button's place.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BAlly2 : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
