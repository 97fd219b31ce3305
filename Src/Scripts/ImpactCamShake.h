#pragma once
// A setting for the level data beside a shake; nothing reads it.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class ImpactCamShake : public HVBehaviour {
public:
    bool oneTimeOnly = true;
};

} // namespace Holvane
