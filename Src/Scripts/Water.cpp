/*
 * Splashes when a collider tagged "Enemy" touches the trigger, and kills on the way out: leaving
 * starts a KILL_DELAY countdown that ends in Kill. Entry goes by the tag, exit by the Enemy
 * component on the collider's own object.
 */
#include "Src/Scripts/Water.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/PropFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <string>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Water>("Water")
                     .Base<HVBehaviour>()
                     .Field("_fxSplash", &Water::_fxSplash)
                     .Method("Kill", &Water::Kill);

constexpr int DEATH_SOUNDS = 11;

} // namespace

void Water::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->GetGameObject()->CompareTag("Enemy")) return;
    PropFx::PlaySound(*this, "Splash");
    PropFx::SpawnEffect(_fxSplash, other->GetTransform()->Position(), PropFx::MapObject(*this));
}

void Water::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->GetGameObject()->GetComponent<Enemy>()) return;
    // The callback runs 0.75 after the exit, and the enemy may have been destroyed by then, so it
    // holds a Ref and asks it again instead of keeping the raw pointer.
    engine::Ref<engine::Collider> leaving(other);
    InvokeCallback(
        KILL_DELAY,
        [this, leaving] {
            if (engine::Collider* c = leaving.Get()) Kill(c->GetGameObject());
        },
        false);
}

void Water::Kill(engine::GameObject* enemy) {
    if (!enemy) return;
    PropFx::PlaySound(*this, "DeathMan" + std::to_string(engine::Random::Range(1, DEATH_SOUNDS + 1)));
    Destroy(enemy);
}

} // namespace Holvane
