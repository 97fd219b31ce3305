#pragma once
// One stage of a map: the enemies that must all go before the controller moves on, and
// the controller's jump onto it.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

#include <vector>

namespace Holvane {

class Enemy;

class Step : public HVBehaviour {
public:
    std::vector<engine::Ref<Enemy>> enemies;
    float jumpPower = 4.0f;
    float jumpDuration = 2.0f;
    int jumpNb = 1;

    // The controller jumps onto the map's current step with the player switched off.
    void Activation();
    // Ends the step when it is the current one and no enemy is left.
    void CheckEndStep();
    // Moves the map on at once and activates the next step a second later.
    void EndStep();
    void ResetEnemyLookAt();
    void RemoveEnemy(const Enemy* enemy);

protected:
    void OnCreated() override;

private:
    void Landed();
    void DropDestroyedEnemies();
};

} // namespace Holvane
