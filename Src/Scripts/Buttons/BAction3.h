#pragma once
// Grow the controlled enemy.
#include "Src/Scripts/Buttons/BAction.h"

namespace Holvane {

class BAction3 : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
