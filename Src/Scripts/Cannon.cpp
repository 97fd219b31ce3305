/*
 * Fires salvos of bombs that scatter around a target. Shoot is the gate: it refuses while the
 * timer that Update counts down is above zero, otherwise it restarts the timer and starts the
 * Salvo routine. Salvo calls FireOne at fixed intervals, and FireOne handles the recoil, the bomb
 * and the smoke separately, so a missing part skips just its own step.
 */
#include "Src/Scripts/Cannon.h"

#include "Src/Scripts/CannonBomb.h"
#include "Src/Scripts/PropFx.h"

#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Cannon>("Cannon")
                     .Base<HVBehaviour>()
                     .Field("cannonBombTemplate", &Cannon::cannonBombTemplate)
                     .Field("body", &Cannon::body)
                     .Field("barrel", &Cannon::barrel)
                     .Field("smokeParticle", &Cannon::smokeParticle)
                     .Field("cannonBombSpawnPosition", &Cannon::cannonBombSpawnPosition)
                     .Field("shootTarget", &Cannon::shootTarget)
                     .Field("shootDelay", &Cannon::shootDelay)
                     .Field("animationDuration", &Cannon::animationDuration)
                     .Method("Shoot", &Cannon::Shoot);

constexpr glm::vec3 RECOIL_PUNCH{-0.2f, 0.0f, 0.0f};
constexpr int RECOIL_VIBRATO = 10;
constexpr float RECOIL_ELASTICITY = 1.0f;

} // namespace

void Cannon::OnCreated() {
    HVBehaviour::OnCreated();
    // The timer starts full, so the cannon cannot shoot until `shootDelay` has passed after its
    // creation.
    _shootTimer = shootDelay;
    if (!shootTarget || !cannonBombSpawnPosition || !cannonBombTemplate)
        engine::Log::Warning("[Cannon] " + Name() + " lacks its target, spawn point or bomb");
    if (body && shootTarget) {
        engine::Transform* b = body->GetTransform();
        const glm::vec3 target = shootTarget->Position();
        // Aiming at the body's own height turns it sideways without tilting it: a body at y 2 with
        // its target at y 0 looks at the target's x and z at y 2.
        b->LookAt({target.x, b->Position().y, target.z});
    }
}

void Cannon::Update() {
    if (_shootTimer > 0.0f) _shootTimer -= engine::Time::DeltaTime();
}

void Cannon::Shoot() {
    if (_shootTimer > 0.0f) return;
    // The delay counts from the start of the salvo, not from its last shot.
    _shootTimer = shootDelay;
    StartRoutine(Salvo());
}

engine::Routine Cannon::Salvo() {
    for (int i = 0; i < SALVO_SIZE; ++i) {
        FireOne();
        co_await engine::Wait(SHOT_INTERVAL);
    }
}

void Cannon::FireOne() {
    if (engine::GameObject* b = barrel.Get()) {
        engine::Transform* bt = b->GetTransform();
        // A punch from the previous shot may still be running. Stopping it and resetting the scale
        // keeps recoils from adding up; the reset also means the barrel's rest scale has to be 1.
        engine::Tweens::Kill(bt);
        bt->SetLocalScale(glm::vec3(1.0f));
        engine::Tweens::PunchScale(bt, RECOIL_PUNCH, animationDuration, RECOIL_VIBRATO, RECOIL_ELASTICITY)
            .SetEase(engine::Ease::OutQuint);
    }
    if (cannonBombTemplate && cannonBombSpawnPosition && shootTarget) {
        engine::GameObject* bomb =
            engine::Object::Instantiate(cannonBombTemplate, cannonBombSpawnPosition->Position(),
                                        cannonBombSpawnPosition->Rotation(), PropFx::MapObject(*this));
        const glm::vec2 c = engine::Random::InsideUnitCircle();
        // Scatter is horizontal, and the target's height is kept: a random point (0.5, -0.5) moves
        // the aim by half of SPREAD along x and minus half along z.
        const glm::vec3 target = shootTarget->Position() + glm::vec3(c.x * SPREAD, 0.0f, c.y * SPREAD);
        if (CannonBomb* cb = bomb ? bomb->GetComponent<CannonBomb>() : nullptr)
            cb->SetTarget(target);
        else if (bomb)
            engine::Log::Warning("[Cannon] " + Name() + "'s bomb template has no CannonBomb");
    }
    if (smokeParticle) smokeParticle->Play();
}

} // namespace Holvane
