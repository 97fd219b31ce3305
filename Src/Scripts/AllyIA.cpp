/*
 * Steers an agent after one enemy at a time. The prey list is filled once in OnCreated; LateUpdate
 * searches it while there is no target, and otherwise sends the agent to the target's present
 * position. Touching is separate from hunting: OnTriggerEnter kills an enemy tagged as such,
 * whether or not it is the target.
 */
#include "Src/Scripts/AllyIA.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Holvane {

namespace {

const auto reg = engine::Reflect<AllyIA>("AllyIA").Base<HVBehaviour>();

} // namespace

void AllyIA::OnCreated() {
    HVBehaviour::OnCreated();
    _nav = GetComponent<engine::NavMeshAgent>();
    _anim = GetComponent<engine::Animator>();
    Map* map = game() ? game()->map() : nullptr;
    if (!map) return;
    for (Enemy* enemy : map->GetComponentsInChildren<Enemy>())
        _allEnemy.emplace_back(enemy);
}

void AllyIA::LateUpdate() {
    // A target is kept until its reference reads empty, even if another enemy comes nearer; the
    // chase starts the frame after the search.
    if (!_target) {
        SeachTarget();
    } else if (engine::NavMeshAgent* nav = _nav.Get()) {
        nav->SetDestination(_target->GetTransform()->Position());
    }
    if (engine::Animator* anim = _anim.Get())
        anim->SetFloat("Run", _nav ? glm::length(_nav->Velocity()) : 0.0f);
}

void AllyIA::SeachTarget() {
    // Destroyed enemies are dropped first, which lets the loop below use each entry without a null
    // check.
    std::erase_if(_allEnemy, [](const engine::Ref<Enemy>& e) { return !e; });
    if (_allEnemy.empty()) return;
    const Map* map = game() ? game()->map() : nullptr;
    const Step* current = map ? map->currentStep() : nullptr;
    const glm::vec3 here = GetTransform()->Position();
    // Starting from SEARCH_REACH makes it an exclusive limit. Distances of 12, 7 and 9 pick the
    // enemy at 7; a tie keeps the one listed first, and no match leaves the target empty, so the
    // next frame searches again.
    float best = SEARCH_REACH;
    Enemy* choice = nullptr;
    for (const engine::Ref<Enemy>& listed : _allEnemy) {
        Enemy* enemy = listed.Get();
        const engine::Rigidbody* body = enemy->rb();
        if (!current || enemy->hisStep.Get() != current || !body || !body->IsKinematic()) continue;
        const float distance = glm::distance(enemy->GetTransform()->Position(), here);
        if (distance < best) {
            best = distance;
            choice = enemy;
        }
    }
    _target = choice;
}

void AllyIA::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* body = other ? other->GetGameObject() : nullptr;
    if (!body || !body->CompareTag("Enemy")) return;
    if (Enemy* enemy = body->GetComponent<Enemy>()) enemy->Die(true, TOUCH_FORCE, GetTransform()->Position());
}

} // namespace Holvane
