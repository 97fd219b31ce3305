#pragma once
// What the event system knows about one pointer, handed to every pointer handler.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RaycastResult.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};      // pixels, origin lower-left, y up
    glm::vec2 delta{0.0f};         // since the previous frame
    glm::vec2 pressPosition{0.0f}; // where it went down
    bool pressed = false;

    RaycastResult pointerCurrentRaycast; // the top-most target under it now
    RaycastResult pointerPressRaycast;   // the one under it when it went down

    Ref<GameObject> pointerEnter;         // the hovered object
    Ref<GameObject> pointerPress;         // the object that took the down (receives the up)
    Ref<GameObject> rawPointerPress;      // the object hit at the down, handler or not
    Ref<GameObject> pointerDrag;          // the object that handles dragging this pointer
    Ref<GameObject> lastPress;            // the object of the previous press, for click counts
    std::vector<Ref<GameObject>> hovered; // the hovered object and its ancestors

    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
    float clickTime = 0.0f; // real time of the last click
};

} // namespace engine
