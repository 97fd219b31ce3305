#pragma once
// An attraction field: the enemies of the step in play within its sphere at launch become
// physics bodies and are pulled toward it for three seconds of game time.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Holvane {

class Enemy;

class AttractPower : public HVBehaviour {
public:
    float radius = 10.0f;

    void LaunchAttract();
    // Spares `target` the pull, though its physics is switched on with the others'.
    void LaunchAttract(Enemy* target);
    std::vector<engine::Ref<Enemy>> GetAllEnemy() const;
    // The end of a pull; the enemies are left as the pull left them.
    void Explode(const std::vector<engine::Ref<Enemy>>& allEnemies);

    static constexpr float DURATION = 3.0f;
    static constexpr float PULL = 700.0f;
    static constexpr float SPARING_PULL = 850.0f;

private:
    engine::Routine Attraction();
    engine::Routine Attraction(engine::Ref<Enemy> target);
    engine::Routine Pull(engine::Ref<Enemy> spared, float strength);
};

} // namespace Holvane
