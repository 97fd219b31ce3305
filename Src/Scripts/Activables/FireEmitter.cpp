/*
 * Keeps a hitbox object, a particle system and an active flag in step. Activate and Deactivate set
 * all three, SwitchState picks between them by the flag, and either reference may be left empty.
 */
#include "Src/Scripts/Activables/FireEmitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<FireEmitter>("FireEmitter")
                     .Base<HVBehaviour>()
                     .Field("startActivated", &FireEmitter::startActivated)
                     .Field("hitbox", &FireEmitter::hitbox)
                     .Field("fireParticleSystem", &FireEmitter::fireParticleSystem)
                     .Method("Activate", &FireEmitter::Activate)
                     .Method("Deactivate", &FireEmitter::Deactivate)
                     .Method("SwitchState", &FireEmitter::SwitchState);

} // namespace

void FireEmitter::OnCreated() {
    HVBehaviour::OnCreated();
    // Both cases are applied explicitly, so the hitbox and flames match startActivated however
    // they were saved in the level.
    if (startActivated)
        Activate();
    else
        Deactivate();
}

void FireEmitter::Activate() {
    if (hitbox) hitbox->SetActive(true);
    if (fireParticleSystem) fireParticleSystem->Play();
    // Set even when a reference is empty, so SwitchState still alternates.
    _isActive = true;
}

void FireEmitter::Deactivate() {
    if (hitbox) hitbox->SetActive(false);
    if (fireParticleSystem) fireParticleSystem->Stop();
    _isActive = false;
}

void FireEmitter::SwitchState() {
    if (_isActive)
        Deactivate();
    else
        Activate();
}

} // namespace Holvane
