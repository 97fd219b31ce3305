/*
 * Turns the player's extra click into a delayed area strike. The click has to pass the cool-down
 * check in LaunchLightning, which then schedules Strike; Strike looks the target up again when the
 * delay ends, so it hits whichever enemy is held at that moment. DoLightning is the shared last
 * step that gives an enemy its effect, sound and death.
 */
#include "Src/Scripts/Bonuses/Lightning.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/PropFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Holvane {

namespace {

const auto reg = engine::Reflect<Lightning>("Lightning")
                     .Base<Bonus>()
                     .Field("_fxLightning", &Lightning::_fxLightning)
                     .Field("_rate", &Lightning::_rate)
                     .Field("_detectionRadius", &Lightning::_detectionRadius)
                     .Field("_launchTime", &Lightning::_launchTime)
                     .Method("LaunchLightning", &Lightning::LaunchLightning);

} // namespace

void Lightning::Activate() {
    Bonus::Activate();
    if (Player* p = player()) {
        // Dropping this object's earlier subscription first keeps a repeated Activate from
        // subscribing twice.
        p->OnClickExtra.UnsubscribeAll(this);
        p->OnClickExtra.Subscribe(this, &Lightning::LaunchLightning);
    }
}

void Lightning::Deactivate() {
    Bonus::Deactivate();
    if (Player* p = player()) p->OnClickExtra.UnsubscribeAll(this);
}

void Lightning::LaunchLightning() {
    if (!player() || !player()->Target()) return;
    const float now = engine::Time::GameTime();
    // With `_rate` at 2, a launch at 10.0 blocks clicks until 12.0. A refused click leaves
    // `_launchTime` alone, so it does not prolong the wait.
    if (now - _launchTime < _rate) return;
    _launchTime = now;
    InvokeCallback(
        STRIKE_DELAY, [this] { Strike(); }, false);
}

void Lightning::Strike() {
    Player* p = player();
    Enemy* struck = p ? p->Target() : nullptr;
    if (!struck) return;
    // Copied before anyone dies, so the sphere's centre no longer depends on the struck enemy.
    const glm::vec3 at = struck->GetTransform()->Position();
    const engine::Transform* controller = p->character ? p->character->GetTransform() : p->GetTransform();
    DoLightning(struck, -controller->Forward(), controller->Position());
    // The struck enemy is inside its own sphere, so it is struck again here, head-on.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(at, _detectionRadius)) {
        Enemy* enemy = collider ? collider->GetGameObject()->GetComponent<Enemy>() : nullptr;
        if (enemy) DoLightning(enemy, PropFx::Direction(at - enemy->GetTransform()->Position()), at);
    }
}

void Lightning::DoLightning(Enemy* enemy, glm::vec3 direction, glm::vec3 forceSource) {
    if (!enemy) return;
    const glm::vec3 at = enemy->GetTransform()->Position() + glm::vec3(0.0f, FX_LIFT, 0.0f);
    // A zero vector gives no facing to build a rotation from, as for the enemy at the very centre
    // of the sphere; it gets the identity rotation, written w first.
    const glm::quat turn = direction == glm::vec3(0.0f) ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                                        : engine::Math::LookRotation(direction);
    PropFx::SpawnEffect(_fxLightning, at, PropFx::MapObject(*this), turn);
    PropFx::PlaySound(*this, "Thunder", 0.5f);
    enemy->Die(true, FORCE, forceSource);
}

} // namespace Holvane
