#pragma once
// The energy ball: pulls the step's enemies in for three seconds, then bursts through its own
// pulse, sparing the enemy that cast it, and vanishes two seconds later.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace Holvane {

class Enemy;

class Genkidama : public HVBehaviour {
public:
    engine::Ref<engine::ParticleSystem> Vortex;
    engine::Ref<engine::ParticleSystem> Explosion;

    void LaunchGenkidama(Enemy* target);

    static constexpr float ATTRACT_TIME = 3.0f;
    static constexpr float EXPLOSION_TIME = 2.0f;

private:
    void Burst(engine::Ref<Enemy> caster);
};

} // namespace Holvane
