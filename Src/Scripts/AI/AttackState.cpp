/*
 * Holds the navigation agent stopped between Enter and Exit and asks the enemy to attack on each
 * tick; a missing agent or enemy is skipped.
 */
#include "Src/Scripts/AI/AttackState.h"

#include "Src/Scripts/AI/AIEnemy.h"
#include "Src/Scripts/Enemy.h"

#include "engine/navigation/NavMeshAgent.h"

namespace Holvane {

void AttackState::Enter() {
    if (engine::NavMeshAgent* agent = _aiRobot->navAgent.Get()) agent->SetStopped(true);
}

void AttackState::Exit() {
    if (engine::NavMeshAgent* agent = _aiRobot->navAgent.Get()) agent->SetStopped(false);
}

void AttackState::Tick() {
    if (Enemy* enemy = _aiRobot->myEnemy()) enemy->Attack();
}

} // namespace Holvane
