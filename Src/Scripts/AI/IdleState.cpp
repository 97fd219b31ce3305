/*
 * Makes the enemy's own position the agent's destination on entry, replacing the chase target set
 * earlier.
 */
#include "Src/Scripts/AI/IdleState.h"

#include "Src/Scripts/AI/AIEnemy.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Holvane {

void IdleState::Enter() {
    if (engine::NavMeshAgent* agent = _aiEnemy->navAgent.Get())
        agent->SetDestination(_aiEnemy->GetTransform()->Position());
}

} // namespace Holvane
