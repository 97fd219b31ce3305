#pragma once
// The player: laser aim, mind control of an enemy, the controller's actions.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace Holvane {

class Character;

class Player : public HVBehaviour {
public:
    // The current controller; a child of the player's object unless the scene names one.
    engine::Ref<Character> character;

protected:
    void OnCreated() override;
};

} // namespace Holvane
