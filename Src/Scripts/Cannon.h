#pragma once
// A cannon that a level-data event tells to fire a salvo of five bombs at a target area,
// with a cool-down between salvos and before the first.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

#include <memory>

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

namespace Holvane {

class Cannon : public HVBehaviour {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    static constexpr int SALVO_SIZE = 5;
    static constexpr float SHOT_INTERVAL = 0.07f;
    // Bombs land this far, at most, from the target's centre.
    static constexpr float SPREAD = 1.8f;

    TemplateRef cannonBombTemplate;
    // Turns towards the target about the vertical axis.
    engine::Ref<engine::GameObject> body;
    // Its scale is punched at each shot.
    engine::Ref<engine::GameObject> barrel;
    engine::Ref<engine::ParticleSystem> smokeParticle;
    engine::Ref<engine::Transform> cannonBombSpawnPosition;
    engine::Ref<engine::Transform> shootTarget;
    float shootDelay = 3.0f;
    float animationDuration = 0.2f;

    // Fires a salvo once the cool-down has run out; otherwise nothing.
    void Shoot();
    bool CanShoot() const { return _shootTimer <= 0.0f; }
    float ShootTimer() const { return _shootTimer; }

protected:
    void OnCreated() override;
    void Update() override;

private:
    engine::Routine Salvo();
    void FireOne();

    float _shootTimer = 0.0f;
};

} // namespace Holvane
