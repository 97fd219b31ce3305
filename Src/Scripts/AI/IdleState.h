#pragma once
// The brain once play is over: the enemy stops where it stands.
#include "Src/Scripts/AI/IState.h"

namespace Holvane {

class AIEnemy;

class IdleState final : public IState {
public:
    explicit IdleState(AIEnemy* aiEnemy) : _aiEnemy(aiEnemy) {}

    void Enter() override;
    void Exit() override {}
    void Tick() override {}

private:
    AIEnemy* _aiEnemy;
};

} // namespace Holvane
