/*
 * Runs the energy ball on a fixed timeline: LaunchGenkidama starts the vortex and the attraction,
 * Burst follows after 3 seconds, and the object is destroyed 2 seconds later, 5 in all. The
 * attraction and the pulse are sibling components; if one is missing a warning is logged and the
 * rest still runs.
 */
#include "Src/Scripts/Genkidama.h"

#include "Src/Scripts/AttractPower.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/PulsePower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/ParticleSystem.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Genkidama>("Genkidama")
                     .Base<HVBehaviour>()
                     .Field("Vortex", &Genkidama::Vortex)
                     .Field("Explosion", &Genkidama::Explosion);

constexpr float PULSE_FORCE = 30.0f;

} // namespace

void Genkidama::LaunchGenkidama(Enemy* target) {
    if (Vortex) Vortex->Play();
    if (AttractPower* attract = GetComponent<AttractPower>())
        attract->LaunchAttract(target);
    else
        engine::Log::Warning("[Genkidama] no attraction on " + Name());
    // Three seconds pass before the burst and the enemy may be destroyed meanwhile, so a Ref is
    // kept in place of the raw pointer.
    engine::Ref<Enemy> caster(target);
    InvokeCallback(
        ATTRACT_TIME, [this, caster] { Burst(caster); }, false);
}

void Genkidama::Burst(engine::Ref<Enemy> caster) {
    if (engine::ParticleSystem* vortex = Vortex.Get()) {
        vortex->Stop();
        vortex->GetGameObject()->SetActive(false);
    }
    if (PulsePower* pulse = GetComponent<PulsePower>())
        pulse->LaunchPulse(PULSE_FORCE, caster.Get());
    else
        engine::Log::Warning("[Genkidama] no pulse on " + Name());
    if (Explosion) Explosion->Play();
    engine::Object::Destroy(GetGameObject(), EXPLOSION_TIME);
}

} // namespace Holvane
