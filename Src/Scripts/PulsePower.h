#pragma once
// A pulse: ends every enemy of the step in play within its sphere, at the moment it is launched.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Holvane {

class Enemy;

class PulsePower : public HVBehaviour {
public:
    float radius = 10.0f;

    // `force` is taken for the callers' sake; every victim gets the same push.
    void LaunchPulse(float force);
    // The same, sparing `target`.
    void LaunchPulse(float force, Enemy* target);
    std::vector<engine::Ref<Enemy>> GetAllEnemy() const;

    // The enemies of the current step with a collider in the sphere, once per such collider,
    // in the physics query's order; none while no step is in play.
    static std::vector<engine::Ref<Enemy>> CurrentStepEnemies(const HVBehaviour& from, glm::vec3 centre,
                                                              float radius);

private:
    void Pulse(const Enemy* spared);
};

} // namespace Holvane
