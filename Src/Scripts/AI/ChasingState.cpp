/*
 * Renews the agent's destination from the target's current position on each tick, and leaves it
 * alone when there is no target.
 */
#include "Src/Scripts/AI/ChasingState.h"

#include "Src/Scripts/AI/AIEnemy.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Holvane {

void ChasingState::Tick() {
    engine::Transform* target = _target ? _target() : nullptr;
    engine::NavMeshAgent* agent = _aiEnemy->navAgent.Get();
    if (target && agent) agent->SetDestination(target->Position());
}

} // namespace Holvane
