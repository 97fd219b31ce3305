/*
 * Forwards three shake presets to the camera, each one first asking Allow. The methods are
 * registered by name so that animation events can reach them.
 */
#include "Src/Scripts/ImpactCamShake.h"

#include "Src/Scripts/Cam.h"

#include "engine/core/Registry.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<ImpactCamShake>("ImpactCamShake")
                     .Base<HVBehaviour>()
                     .Field("oneTimeOnly", &ImpactCamShake::oneTimeOnly)
                     .Method("CamShakeMini", &ImpactCamShake::CamShakeMini)
                     .Method("CamShakeLight", &ImpactCamShake::CamShakeLight)
                     .Method("CamShakeHeavy", &ImpactCamShake::CamShakeHeavy);

} // namespace

// One flag serves all three presets, so with oneTimeOnly a mini shake also uses up a later heavy
// one. Without a camera it returns before setting the flag, and the shake remains available.
bool ImpactCamShake::Allow() {
    if (!cam() || (oneTimeOnly && _shaken)) return false;
    _shaken = true;
    return true;
}

void ImpactCamShake::CamShakeMini() {
    if (Allow()) cam()->CamShakeMini();
}

void ImpactCamShake::CamShakeLight() {
    if (Allow()) cam()->CamShakeLight();
}

void ImpactCamShake::CamShakeHeavy() {
    if (Allow()) cam()->CamShakeHeavy();
}

} // namespace Holvane
