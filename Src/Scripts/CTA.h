#pragma once
// A tutorial hint on the controller or in a map: its first child shows while an enemy is held,
// and the hint goes for good once the game leaves play.
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace engine {
class LookAtConstraint;
}

namespace Holvane {

class Character;

class CTA : public HVBehaviour {
public:
    // The hint belongs on the controller and moves under it when created.
    bool isInCharacter = false;

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override;

private:
    void OnStateChange(Game::States state);
    void OnChangeCharacter(Character* character);
    void TakeLookAt();

    engine::Ref<engine::LookAtConstraint> _lookAtConstraint;
    // Once on a controller, a hint moved off it by the level stays where it was put.
    bool _joinedController = false;
};

} // namespace Holvane
