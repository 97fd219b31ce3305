#pragma once
// A bonus that needs no button, so switching it on shows none; its linking power comes later.
#include "Src/Packages/Scripts/Bonus.h"

namespace Holvane {

class LaserLink : public Bonus {
public:
    void Activate() override {}
    void Deactivate() override {}
};

} // namespace Holvane
