#pragma once
// The extra button: whatever bonus is active answers it.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BActionExtra : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
