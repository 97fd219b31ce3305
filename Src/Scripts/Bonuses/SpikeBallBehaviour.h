#pragma once
// The spike ball on its host enemy: spins while it rolls, ends every other enemy it touches,
// and ends its host once it has stood still, uncontrolled, for two seconds.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/IContactHandler.h"

#include <glm/vec3.hpp>
#include <memory>

namespace Holvane {

class Enemy;

class SpikeBallBehaviour : public HVBehaviour, public engine::IContactHandler {
public:
    std::shared_ptr<const engine::Template> _fx;
    engine::Ref<engine::Transform> _rollTransform;
    bool Move = false;
    engine::Ref<Enemy> EnemySource;

    // Turns the ball to face along `direction` (world); a zero direction leaves it.
    void Roll(glm::vec3 direction);
    void OnTriggerEnter(engine::Collider* other) override;

    static constexpr float SPIN_SPEED = -500.0f;
    static constexpr float IDLE_TIME = 2.0f;
    static constexpr int HOST_FORCE = 100;
    static constexpr int HIT_FORCE = 10;

protected:
    void Start() override;
    void Update() override;

private:
    float _startTime = 0.0f;
    bool _isDead = false;
};

} // namespace Holvane
