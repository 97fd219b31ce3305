#pragma once
// An ally: runs after the nearest enemy of the step in play that is on its feet, and ends any
// enemy that it touches. Its prey are the enemies of the map when it was created.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/IContactHandler.h"

#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

namespace Holvane {

class Enemy;

class AllyIA : public HVBehaviour, public engine::IContactHandler {
public:
    void SeachTarget();
    Enemy* Target() const { return _target.Get(); }
    const std::vector<engine::Ref<Enemy>>& Prey() const { return _allEnemy; }

    // Made when the ally is created; the agent plans its own way, so nothing fills it.
    engine::NavMeshPath path;

    void OnTriggerEnter(engine::Collider* other) override;

    // Farther than this, an enemy is never hunted.
    static constexpr float SEARCH_REACH = 10000.0f;
    static constexpr int TOUCH_FORCE = 25;

protected:
    void OnCreated() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::NavMeshAgent> _nav;
    engine::Ref<engine::Animator> _anim;
    std::vector<engine::Ref<Enemy>> _allEnemy;
    engine::Ref<Enemy> _target;
};

} // namespace Holvane
