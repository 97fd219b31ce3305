#pragma once
// Finds the raycast targets under a screen point across every root canvas, top-most
// first: screen-space canvases above world-space ones, then by sorting order, then by
// distance (world space) or enabling order, then by draw order inside the canvas.
// Inactive objects, disabled graphics and whatever a mask cuts away are never hit.
#include "engine/ui/RaycastResult.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class UiRaycaster {
public:
    static void RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& results);
    // The top-most hit; an invalid result when nothing is there.
    static RaycastResult Raycast(glm::vec2 screen);
};

} // namespace engine
