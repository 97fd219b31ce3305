#pragma once
// Bursts the controlled enemy's head.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BExplodeHEad : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
