#pragma once
// The controller's button click, played from its button animations.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class CharacterSound : public HVBehaviour {
public:
    void SoundPushButton();
};

} // namespace Holvane
