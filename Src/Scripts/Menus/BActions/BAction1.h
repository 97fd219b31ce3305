#pragma once
// Jump: the controlled enemy jumps with force 8.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BAction1 : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
