#pragma once
// Removes its object a set time of game time after it starts.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class AutoDestroy : public HVBehaviour {
public:
    float _delay = 5.0f;

    void Delete();

protected:
    void Start() override;
};

} // namespace Holvane
