#pragma once
// A fire hazard: its burning area and flames switched on and off by level-data events,
// whatever the game state.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace Holvane {

class FireEmitter : public HVBehaviour {
public:
    bool startActivated = false;
    // The burning area; what makes it harmful is set in the level data.
    engine::Ref<engine::GameObject> hitbox;
    engine::Ref<engine::ParticleSystem> fireParticleSystem;

    void Activate();
    void Deactivate();
    void SwitchState();
    bool IsActive() const { return _isActive; }

protected:
    void OnCreated() override;

private:
    bool _isActive = false;
};

} // namespace Holvane
