#pragma once
// The brain walking its enemy towards the player's controller.
#include "Src/Scripts/AI/IState.h"

#include <functional>

namespace engine {
class Transform;
}

namespace Holvane {

class AIEnemy;

class ChasingState final : public IState {
public:
    // `target` is asked at every tick, so a swapped controller is followed and a destroyed
    // one is never read.
    using Target = std::function<engine::Transform*()>;
    ChasingState(AIEnemy* aiEnemy, Target target) : _aiEnemy(aiEnemy), _target(std::move(target)) {}

    void Enter() override {}
    void Exit() override {}
    void Tick() override;

private:
    AIEnemy* _aiEnemy;
    Target _target;
};

} // namespace Holvane
