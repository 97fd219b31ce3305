#pragma once
// The swing sounds of an enemy's clips, called by their animation events.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class EnemySound : public HVBehaviour {
public:
    void SoundSwordSwipe();
};

} // namespace Holvane
