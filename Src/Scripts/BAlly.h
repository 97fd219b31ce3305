#pragma once
// Turns the controlled enemy into an ally.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BAlly : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
