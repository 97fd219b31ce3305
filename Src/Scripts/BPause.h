#pragma once
// Freezes the controlled enemy, or thaws it.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BPause : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
