/*
 * Runs a spike ball from its creation to the death of its host. Others set `Move` and call Roll to
 * steer it; Update turns `Move` into spin and keeps pushing the idle clock forward while the ball
 * moves or its host is controlled. Touches kill other enemies independently of that clock.
 */
#include "Src/Scripts/Bonuses/SpikeBallBehaviour.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Kill.h"
#include "Src/Scripts/PropFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<SpikeBallBehaviour>("SpikeBallBehaviour")
                     .Base<HVBehaviour>()
                     .Field("_fx", &SpikeBallBehaviour::_fx)
                     .Field("_rollTransform", &SpikeBallBehaviour::_rollTransform)
                     .Field("Move", &SpikeBallBehaviour::Move)
                     .Field("EnemySource", &SpikeBallBehaviour::EnemySource);

} // namespace

void SpikeBallBehaviour::Start() {
    _startTime = engine::Time::GameTime();
    PropFx::PlaySound(*this, "Mutation", 1.0f);
    // The host's weapons stop killing: the ball does that now.
    if (Enemy* host = EnemySource.Get())
        for (Kill* kill : host->GetComponentsInChildren<Kill>(false))
            engine::Object::Destroy(kill);
}

void SpikeBallBehaviour::Update() {
    const float now = engine::Time::GameTime();
    if (Move) {
        // The step is multiplied on the right, so the spin is about the part's own x axis whatever
        // way it faces; a frame of 0.02 seconds turns it by -500 * 0.02 = -10.
        if (engine::Transform* spin = _rollTransform.Get())
            spin->SetLocalRotation(spin->LocalRotation() *
                                   engine::Math::Euler(SPIN_SPEED * engine::Time::DeltaTime(), 0.0f, 0.0f));
        _startTime = now;
    }
    Enemy* host = EnemySource.Get();
    if (host && host->IsControlled()) _startTime = now;
    // `_startTime` holds the last busy moment: a ball last moved or controlled at 10.0 ends its
    // host from 12.0 on. `_isDead` limits this to one Die call.
    if (now - _startTime >= IDLE_TIME && host && !_isDead) {
        _isDead = true;
        host->Die(true, HOST_FORCE, GetTransform()->Position());
    }
}

void SpikeBallBehaviour::Roll(glm::vec3 direction) {
    const glm::vec3 along = PropFx::Direction(direction);
    if (along != glm::vec3(0.0f)) GetTransform()->SetRotation(engine::Math::LookRotation(along));
}

void SpikeBallBehaviour::OnTriggerEnter(engine::Collider* other) {
    Enemy* enemy = other ? other->GetGameObject()->GetComponent<Enemy>() : nullptr;
    // The ball sits on its host and may touch it, so the host is exempt here.
    if (!enemy || enemy == EnemySource.Get()) return;
    const glm::vec3 at = GetTransform()->Position();
    enemy->Die(true, HIT_FORCE, at);
    PropFx::SpawnEffect(_fx, other->ClosestPoint(at), PropFx::MapObject(*this));
}

} // namespace Holvane
