#pragma once
// An object held in place that drops under physics when activated and is put back, over a
// second, when deactivated.
#include "Src/Scripts/Activables/Activable.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

namespace Holvane {

class FallingObject : public Activable {
public:
    // Carries the rigid body that falls.
    engine::Ref<engine::GameObject> objectToFall;

    void Activate() override;
    void Deactivate() override;
    void AutomaticBehaviour() override;

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::Rigidbody> _rb;
    glm::vec3 _posBase{0.0f};
    glm::vec3 _rotBase{0.0f};
};

} // namespace Holvane
