/*
 * Drops a shower of meteors over the controlled enemy and runs each one from fall to blast.
 * LaunchShower spawns them, Start gives each its downward speed, and the first valid touch leads
 * to Explosion, which stops the body and kills the enemies in range. The `_exploded` flag ties
 * touch and blast together, so a meteor goes off once.
 */
#include "Src/Scripts/Bonuses/MeteorBehaviour.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/PropFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<MeteorBehaviour>("MeteorBehaviour")
                     .Base<HVBehaviour>()
                     .Field("_startSpeed", &MeteorBehaviour::_startSpeed)
                     .Field("_fxExplosion", &MeteorBehaviour::_fxExplosion)
                     .Method("Explosion", &MeteorBehaviour::Explosion);

const glm::vec3 UP(0.0f, 1.0f, 0.0f);

} // namespace

void MeteorBehaviour::LaunchShower(const HVBehaviour& from, const TemplateRef& meteor, float rate,
                                   float& launchTime) {
    const Enemy* target = from.player() ? from.player()->Target() : nullptr;
    if (!target) return;
    const float now = engine::Time::GameTime();
    if (now - launchTime < rate) return;
    // Stamped after both checks, so a click with no target or during the cool-down costs nothing.
    // The write lands in the caller's own field.
    launchTime = now;
    const glm::vec3 above = target->GetTransform()->Position() + UP * DROP_HEIGHT;
    engine::GameObject* map = PropFx::MapObject(from);
    for (int i = 0; i < METEORS; ++i) {
        // The first meteor keeps a zero offset and starts exactly 20 units up. The others start
        // between 17 (20 + 1 - 4) and 33 (20 + 9 + 4) units up.
        glm::vec3 offset(0.0f);
        // Spread around and stacked one to nine units higher, so they land one after another.
        if (i > 0)
            offset = engine::Random::InsideUnitSphere() * SPREAD +
                     UP * static_cast<float>(engine::Random::Range(1, 10));
        PropFx::SpawnEffect(meteor, above + offset, map);
    }
}

void MeteorBehaviour::Start() {
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(-UP * _startSpeed);
}

void MeteorBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (_exploded || !other) return;
    engine::GameObject* hit = other->GetGameObject();
    // Meteors of one shower fall close together; without this test they could set each other off
    // in the air.
    if (hit->GetComponent<MeteorBehaviour>()) return;
    if (Enemy* enemy = hit->GetComponent<Enemy>()) enemy->Die(true, FORCE, GetTransform()->Position());
    Explosion();
}

void MeteorBehaviour::Explosion() {
    if (_exploded) return;
    // Set before any other work, so a touch or a call by name that comes during the blast returns
    // at once.
    _exploded = true;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetKinematic(true);
    }
    // The object outlasts its blast by LINGER_TIME, which is why it is stopped and its collider
    // switched off above.
    engine::Object::Destroy(GetGameObject(), LINGER_TIME);
    PropFx::PlaySound(*this, "Meteor", 0.5f);
    const glm::vec3 at = GetTransform()->Position();
    PropFx::SpawnEffect(_fxExplosion, at, PropFx::MapObject(*this));
    for (engine::Collider* collider : engine::Physics::OverlapSphere(at, BLAST_RADIUS)) {
        Enemy* enemy = collider ? collider->GetGameObject()->GetComponent<Enemy>() : nullptr;
        if (enemy) enemy->Die(true, FORCE, at);
    }
}

} // namespace Holvane
