#pragma once
// The camera of the current controller: followed across controller changes and shaken on request.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace Holvane {

class Character;

class Cam : public HVBehaviour {
public:
    // None until the first controller is built.
    engine::Ref<engine::Camera> hvCamera;

    glm::vec3 BasePos() const { return _basePos; }

    // Level data and animation events call these.
    void CamShake(float duration, float strength);
    void CamShakeMini();
    void CamShakeLight();
    void CamShakeHeavy();

protected:
    void OnCreated() override;

private:
    void OnChangeCharacter(Character* character);

    glm::vec3 _basePos{0.0f};
};

} // namespace Holvane
