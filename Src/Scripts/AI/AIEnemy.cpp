/*
 * Builds and drives the state machine of an enemy. OnCreated finds the Enemy, Start builds the
 * machine and Update ticks it; the states act through navAgent and myEnemy. Chasing and attacking
 * swap on distance, while idle is entered from any state when the game is absent or not playing.
 * No transition registered here leads out of idle.
 */
#include "Src/Scripts/AI/AIEnemy.h"

#include "Src/Scripts/AI/AttackState.h"
#include "Src/Scripts/AI/ChasingState.h"
#include "Src/Scripts/AI/IdleState.h"
#include "Src/Scripts/AI/StateMachine.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>

namespace Holvane {

namespace {

// These two adapt the raw-pointer accessors to the Ref type that the registered property uses.
engine::Ref<Enemy> EnemyOf(const AIEnemy& a) { return engine::Ref<Enemy>(a.myEnemy()); }
void SetEnemyRef(AIEnemy& a, engine::Ref<Enemy> e) { a.setMyEnemy(e.Get()); }

const auto reg = engine::Reflect<AIEnemy>("AIEnemy")
                     .Base<HVBehaviour>()
                     .Field("navAgent", &AIEnemy::navAgent)
                     .Property("myEnemy", &EnemyOf, &SetEnemyRef);

} // namespace

// Defined here, where the state types are complete, because destroying the unique_ptr members
// needs their full definitions.
AIEnemy::AIEnemy() = default;
AIEnemy::~AIEnemy() = default;

void AIEnemy::setMyEnemy(Enemy* enemy) { _myEnemy = enemy; }

void AIEnemy::OnCreated() {
    HVBehaviour::OnCreated();
    _myEnemy = GetComponent<Enemy>();
}

void AIEnemy::Start() { InitStateMachine(); }

void AIEnemy::Update() {
    if (_stateMachine) _stateMachine->Tick();
}

void AIEnemy::OnEnable() {
    if (engine::NavMeshAgent* agent = navAgent.Get()) agent->SetEnabled(true);
}

void AIEnemy::OnDisable() {
    if (engine::NavMeshAgent* agent = navAgent.Get()) agent->SetEnabled(false);
}

bool AIEnemy::IsInRange(glm::vec3 position, float range) const {
    return glm::distance(GetTransform()->Position(), position) <= range;
}

// Looked up afresh on each call, so callers should not keep the result across frames.
engine::Transform* AIEnemy::ControllerTransform() const {
    const Player* p = player();
    const Character* controller = p ? p->character.Get() : nullptr;
    return controller ? controller->GetTransform() : nullptr;
}

bool AIEnemy::ControllerInRange() const {
    const engine::Transform* controller = ControllerTransform();
    const Enemy* enemy = myEnemy();
    return controller && enemy && IsInRange(controller->Position(), enemy->range);
}

void AIEnemy::InitStateMachine() {
    _stateMachine = std::make_unique<StateMachine>();
    _idle = std::make_unique<IdleState>(this);
    _attack = std::make_unique<AttackState>(this);
    _chasing = std::make_unique<ChasingState>(this, [this] { return ControllerTransform(); });

    // This stays true after idle is entered; SetState ignores the current state, so Enter does not
    // run again on each tick.
    _stateMachine->AddAnyTransition(_idle.get(), [this] {
        const Game* g = game();
        return !g || g->state() != Game::States::Playing;
    });
    _stateMachine->AddTransition(_chasing.get(), _attack.get(), [this] { return ControllerInRange(); });
    // Requires a controller and an enemy, as the way in does, so losing either one triggers
    // neither transition. With range 2, a distance of 2 attacks and 2.1 chases.
    _stateMachine->AddTransition(_attack.get(), _chasing.get(), [this] {
        const engine::Transform* controller = ControllerTransform();
        const Enemy* enemy = myEnemy();
        return controller && enemy && !IsInRange(controller->Position(), enemy->range);
    });
    // Must come after the transitions: SetState looks up the list for the new state, and finds
    // none if chasing has not been registered yet.
    _stateMachine->SetState(_chasing.get());
}

} // namespace Holvane
