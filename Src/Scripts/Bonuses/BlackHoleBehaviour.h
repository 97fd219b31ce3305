#pragma once
// The black hole: grows for three seconds and snaps shut, swallowing every enemy that walks
// into it; gone 5.2 seconds after it opened.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/physics/IContactHandler.h"

#include <vector>

namespace engine {
class Collider;
}

namespace Holvane {

class Enemy;

class BlackHoleBehaviour : public HVBehaviour, public engine::IContactHandler {
public:
    engine::Ref<engine::Collider> _collider;

    void OnTriggerEnter(engine::Collider* other) override;

    static constexpr float OPEN_DELAY = 0.2f;
    static constexpr float SOUND_DELAY = 1.0f;
    static constexpr float GROW_TIME = 3.0f;
    static constexpr float GROWN_SCALE = 3.0f;
    static constexpr float SHUT_TIME = 0.2f;
    static constexpr float LINGER_TIME = 2.0f;
    static constexpr float SWALLOW_TIME = 1.5f;
    static constexpr float TURN_TIME = 0.25f;

protected:
    void Start() override;
    // Keeps the brains of those on their way in switched off.
    void Update() override;

private:
    void Shut();
    void Swallow(Enemy& enemy);

    // Those on their way in: a second touch must not start a second swallow or stack turns.
    std::vector<engine::Ref<Enemy>> _swallowed;
};

} // namespace Holvane
