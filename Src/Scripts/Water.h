#pragma once
// Water that splashes when an enemy falls in and removes an enemy that passes through it.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Template.h"
#include "engine/physics/IContactHandler.h"

#include <memory>

namespace engine {
class GameObject;
}

namespace Holvane {

class Water : public HVBehaviour, public engine::IContactHandler {
public:
    static constexpr float KILL_DELAY = 0.75f;

    std::shared_ptr<const engine::Template> _fxSplash;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // Removes the enemy's object at once, without its death sequence.
    void Kill(engine::GameObject* enemy);
};

} // namespace Holvane
