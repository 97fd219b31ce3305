#pragma once
// The controlled enemy interacts with what it has in range.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BAction4 : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
