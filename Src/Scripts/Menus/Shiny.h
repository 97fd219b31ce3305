#pragma once
// A shine that sweeps across its UI element again and again.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class Shiny : public HVBehaviour {
public:
    // Seconds for one pass.
    float speed = 1.0f;
    // World x at the end of a pass.
    float destinationX = 1500.0f;

protected:
    void Start() override;
};

} // namespace Holvane
