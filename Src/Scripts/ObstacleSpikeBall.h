#pragma once
// A spiked ball whose body is held still until play starts, then left to physics.
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace Holvane {

class ObstacleSpikeBall : public HVBehaviour {
protected:
    void OnCreated() override;

private:
    void OnStateChange(Game::States state);

    engine::Ref<engine::Rigidbody> _rb;
};

} // namespace Holvane
