#pragma once
// Lethal contact: whatever touches this object's colliders and has an IDestructible on itself or
// above is ended through it, unless it is the owner (`origin`) or carries a Kill of its own.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/IContactHandler.h"

#include <glm/vec3.hpp>
#include <memory>

class IDestructible;

namespace engine {
class GameObject;
}

namespace Holvane {

class Kill : public HVBehaviour, public engine::IContactHandler {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;

    TemplateRef fx;
    bool ejection = false;
    int force = 0;
    engine::Ref<engine::GameObject> origin;

    // The IDestructible on `object` or on its nearest ancestor that has one; null when none.
    static IDestructible* FindDestructible(engine::GameObject* object);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void DoKill(IDestructible& target, engine::GameObject* hitObject, glm::vec3 point);
};

} // namespace Holvane
