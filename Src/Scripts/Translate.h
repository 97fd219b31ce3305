#pragma once
// Slides its object endlessly between where it was placed and a local point.
#include "Src/Scripts/Utils/HVBehaviour.h"

#include <glm/vec3.hpp>

namespace Holvane {

class Translate : public HVBehaviour {
public:
    static constexpr float MAX_START_DELAY = 2.0f;

    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    // The far end is the local point direction x distance, not an offset from the placement.
    float distance = 1.0f;
    // Seconds per leg.
    float speed = 1.0f;
    // Starts after a random pause, so that neighbours do not move in step.
    bool delay = false;

protected:
    void Start() override;
    void OnRemoved() override;
};

} // namespace Holvane
