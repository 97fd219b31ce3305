#pragma once
// A bonus fired with the extra button: the controlled enemy turns into a rolling spike ball
// that ends the enemies it touches, steered by the arrows and the jump; once per enemy.
#include "Src/Packages/Scripts/Bonus.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <glm/vec3.hpp>
#include <memory>

namespace Holvane {

class Enemy;
class SpikeBallBehaviour;

class SpikeBall : public Bonus {
public:
    std::shared_ptr<const engine::Template> _spikeBallTemplate;
    std::shared_ptr<const engine::Template> _fxSmoke;
    // The last ball made and its enemy; both read null once gone.
    engine::Ref<SpikeBallBehaviour> _ball;
    engine::Ref<Enemy> _lastEnemy;

    void Activate() override;
    void Deactivate() override;
    void SetBall();
    // `direction` is the arrow's local one; the ball rolls along it as the controller sees it.
    void Move(glm::vec3 direction);
    void StopMove();
    void Jump(float force);

    static constexpr float SMOKE_LIFT = 1.0f;
    static constexpr float JUMP_ROLL_TIME = 0.75f;

private:
    void Subscribe(bool on);
};

} // namespace Holvane
