#pragma once
// The package's example bonus: it only logs being switched on and off.
#include "Src/Packages/Scripts/Bonus.h"

namespace Holvane {

class Hotdog : public Bonus {
public:
    void Activate() override;
    void Deactivate() override;
};

} // namespace Holvane
