#pragma once
// Slash with the controlled enemy's weapon.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BAction2 : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
