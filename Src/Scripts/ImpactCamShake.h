#pragma once
// Lets a template's own clips shake the player's camera: an explosion's flash or a giant's stomp
// calls a preset by name from its animation events, and this passes it on to the camera.
#include "Src/Scripts/Utils/HVBehaviour.h"

namespace Holvane {

class ImpactCamShake : public HVBehaviour {
public:
    // The object shakes the camera once at most (a blast); false lets every call through (steps).
    bool oneTimeOnly = true;

    void CamShakeMini();
    void CamShakeLight();
    void CamShakeHeavy();

private:
    // False when this object has had its one shake.
    bool Allow();

    bool _shaken = false;
};

} // namespace Holvane
