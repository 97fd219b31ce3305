#pragma once
// One graphic under a screen point.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    glm::vec3 worldPosition{0.0f}; // where the pointer's ray meets the graphic
    glm::vec2 screenPosition{0.0f};
    float distance = 0.0f; // along the ray
    int depth = 0;         // draw order inside its canvas: higher is on top
    int sortingOrder = 0;

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

} // namespace engine
