#pragma once
// A one-shot effect that removes its own object once it has played out.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class EffectLifetime : public HVBehaviour {
public:
    // Seconds of game time from creation to removal.
    float lifetime = 1.0f;

protected:
    void OnCreated() override;
};

} // namespace Holvane
