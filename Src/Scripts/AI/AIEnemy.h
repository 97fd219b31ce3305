#pragma once
// An enemy's brain: steers its navigation agent through a chase, attack and idle machine
// while the enemy is not controlled. Switched on and off from outside, never by itself;
// its agent follows its switch.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <memory>

namespace engine {
class NavMeshAgent;
class Transform;
} // namespace engine

namespace Holvane {

class AttackState;
class ChasingState;
class Enemy;
class IdleState;
class StateMachine;

class AIEnemy : public HVBehaviour {
public:
    AIEnemy();
    ~AIEnemy() override;

    engine::Ref<engine::NavMeshAgent> navAgent;

    StateMachine* stateMachine() const { return _stateMachine.get(); }
    Enemy* myEnemy() const { return _myEnemy.Get(); }
    void setMyEnemy(Enemy* enemy);

    // A distance equal to the range counts as in range.
    bool IsInRange(glm::vec3 position, float range) const;
    // The player's controller now; null while there is none.
    engine::Transform* ControllerTransform() const;

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitStateMachine();
    bool ControllerInRange() const;

    engine::Ref<Enemy> _myEnemy;
    std::unique_ptr<StateMachine> _stateMachine;
    std::unique_ptr<IdleState> _idle;
    std::unique_ptr<ChasingState> _chasing;
    std::unique_ptr<AttackState> _attack;
};

} // namespace Holvane
