#pragma once
// Turns its object endlessly: a quarter turn about the given axis per cycle.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include <glm/vec3.hpp>

namespace Holvane {

class Rotate : public HVBehaviour {
public:
    static constexpr float MAX_START_DELAY = 1.5f;

    glm::vec3 _direction{0.0f, 1.0f, 0.0f};
    // Seconds per quarter turn.
    float speed = 1.0f;
    // Starts after a random pause, so that neighbours do not turn in step.
    bool delay = false;

protected:
    void Start() override;
    void OnRemoved() override;
};

} // namespace Holvane
