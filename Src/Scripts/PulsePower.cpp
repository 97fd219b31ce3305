/*
 * Kills the enemies of the current step around this object, pushing each from its position with
 * one fixed force. Both LaunchPulse overloads go through Pulse, which takes its victims from
 * GetAllEnemy. The search itself is static, so other behaviours can run it with a centre and
 * radius of their own.
 */
#include "Src/Scripts/PulsePower.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Holvane {

namespace {

const auto reg =
    engine::Reflect<PulsePower>("PulsePower").Base<HVBehaviour>().Field("radius", &PulsePower::radius);

constexpr int PULSE_FORCE = 30;

} // namespace

std::vector<engine::Ref<Enemy>> PulsePower::CurrentStepEnemies(const HVBehaviour& from, glm::vec3 centre,
                                                               float radius) {
    std::vector<engine::Ref<Enemy>> found;
    const Map* map = from.game() ? from.game()->map() : nullptr;
    const Step* current = map ? map->currentStep() : nullptr;
    if (!current) return found;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(centre, radius)) {
        Enemy* enemy = collider ? collider->GetGameObject()->GetComponentInParent<Enemy>() : nullptr;
        // An enemy within reach that belongs to a different step is left out.
        if (enemy && enemy->hisStep.Get() == current) found.emplace_back(enemy);
    }
    return found;
}

std::vector<engine::Ref<Enemy>> PulsePower::GetAllEnemy() const {
    return CurrentStepEnemies(*this, GetTransform()->Position(), radius);
}

void PulsePower::LaunchPulse(float /*force*/) { Pulse(nullptr); }

void PulsePower::LaunchPulse(float /*force*/, Enemy* target) { Pulse(target); }

// An enemy with two colliders in the sphere is listed twice, so Die must accept a second call in
// the same pulse. A null `spared` spares nobody.
void PulsePower::Pulse(const Enemy* spared) {
    const glm::vec3 source = GetTransform()->Position();
    for (const engine::Ref<Enemy>& listed : GetAllEnemy()) {
        // The list is gathered before the first Die, so each handle is read again here in case an
        // earlier death has removed that enemy.
        Enemy* enemy = listed.Get();
        if (enemy && enemy != spared) enemy->Die(true, PULSE_FORCE, source);
    }
}

} // namespace Holvane
