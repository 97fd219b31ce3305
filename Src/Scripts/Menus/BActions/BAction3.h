#pragma once
// Grow the controlled enemy.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BAction3 : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
