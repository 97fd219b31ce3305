#pragma once
// The haptics device in use. Until one is set, requests go nowhere.
#include "engine/services/haptics/IHaptics.h"

namespace engine {

class HapticsSystem {
public:
    static IHaptics& Current();
    // Null: back to the silent one. The caller keeps ownership.
    static void SetCurrent(IHaptics* haptics);
};

} // namespace engine
