#pragma once
// The brain standing still and playing its enemy's attack, every frame while in range.
#include "Src/Scripts/AI/IState.h"

namespace Holvane {

class AIEnemy;

class AttackState final : public IState {
public:
    explicit AttackState(AIEnemy* aiEnemy) : _aiRobot(aiEnemy) {}

    void Enter() override;
    void Exit() override;
    void Tick() override;

private:
    AIEnemy* _aiRobot;
};

} // namespace Holvane
