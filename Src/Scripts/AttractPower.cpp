/*
 * Runs a pull as a routine that spans many frames. Both launches end in Pull, which gathers the
 * enemies in reach once, switches their physics on, then pushes them toward the object's present
 * position each frame until DURATION has passed. Explode then receives the remaining enemies and
 * does nothing with them.
 */
#include "Src/Scripts/AttractPower.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/PropFx.h"
#include "Src/Scripts/PulsePower.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace Holvane {

namespace {

const auto reg =
    engine::Reflect<AttractPower>("AttractPower").Base<HVBehaviour>().Field("radius", &AttractPower::radius);

} // namespace

std::vector<engine::Ref<Enemy>> AttractPower::GetAllEnemy() const {
    return PulsePower::CurrentStepEnemies(*this, GetTransform()->Position(), radius);
}

void AttractPower::LaunchAttract() { StartRoutine(Attraction()); }

void AttractPower::LaunchAttract(Enemy* target) { StartRoutine(Attraction(engine::Ref<Enemy>(target))); }

void AttractPower::Explode(const std::vector<engine::Ref<Enemy>>& /*allEnemies*/) {}

engine::Routine AttractPower::Attraction() { return Pull({}, PULL); }

engine::Routine AttractPower::Attraction(engine::Ref<Enemy> target) { return Pull(target, SPARING_PULL); }

engine::Routine AttractPower::Pull(engine::Ref<Enemy> spared, float strength) {
    std::vector<engine::Ref<Enemy>> enemies = GetAllEnemy();
    for (const engine::Ref<Enemy>& enemy : enemies)
        if (enemy) enemy->EnablePhysics(true);
    float t = 0.0f;
    do {
        // Enemies can be destroyed while the routine waits, so dead entries are dropped on every
        // pass before the list is used.
        std::erase_if(enemies, [](const engine::Ref<Enemy>& e) { return !e; });
        const Map* map = game() ? game()->map() : nullptr;
        const Step* current = map ? map->currentStep() : nullptr;
        const glm::vec3 centre = GetTransform()->Position();
        const float dt = engine::Time::DeltaTime();
        for (const engine::Ref<Enemy>& enemy : enemies) {
            // The step is compared on each pass, so an enemy is no longer pulled once it and the
            // map are on different steps. An empty spared matches nobody, as the null entries are
            // gone by now.
            if (!current || enemy->hisStep.Get() != current || enemy == spared) continue;
            if (engine::Rigidbody* body = enemy->rb()) {
                const glm::vec3 toward = PropFx::Direction(centre - enemy->GetTransform()->Position());
                // At a frame time of 0.02 seconds PULL scales the direction by 700 * 0.02 = 14.
                body->AddForce(toward * strength * dt);
            }
        }
        t += dt;
        co_await engine::EndOfFrame{};
    } while (t < DURATION);
    Explode(enemies);
}

} // namespace Holvane
