#pragma once
// Bursts the controlled enemy's head, from the fifth button's place.
#include "Src/Scripts/Menus/BActions/BAction.h"

namespace Holvane {

class BExplosionHead : public BAction {
public:
    void Action() override;
};

} // namespace Holvane
