#pragma once
// A bonus fired with the extra button: a quarter of a second later lightning strikes the
// controlled enemy and every enemy around it, on any step. One launch every `_rate` seconds.
#include "Src/Packages/Scripts/Bonus.h"

#include "engine/core/Template.h"

#include <glm/vec3.hpp>
#include <memory>

namespace Holvane {

class Enemy;

class Lightning : public Bonus {
public:
    std::shared_ptr<const engine::Template> _fxLightning;
    float _rate = 2.0f;
    float _detectionRadius = 10.0f;
    // Game clock of the last launch; kept across levels, so the cool-down spans them.
    float _launchTime = 0.0f;

    void Activate() override;
    void Deactivate() override;
    void LaunchLightning();
    void DoLightning(Enemy* enemy, glm::vec3 direction, glm::vec3 forceSource);

    static constexpr float STRIKE_DELAY = 0.25f;
    static constexpr float FX_LIFT = 1.5f;
    static constexpr int FORCE = 500;

private:
    void Strike();
};

} // namespace Holvane
