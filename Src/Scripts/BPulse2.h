#pragma once
// Sends a pulse out of the controlled enemy.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BPulse2 : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
