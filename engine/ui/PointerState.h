#pragma once
// One pointer as the input module sees it in a frame: a finger or the mouse. Positions
// are pixels with the origin at the lower-left corner of the window and y up (the input
// module flips the window system's y-down coordinates). A pointer that is listed and not
// pressed hovers (the mouse); a pointer missing from the list has gone away.
#include <glm/vec2.hpp>

namespace engine {

struct PointerState {
    int id = 0;
    glm::vec2 position{0.0f};
    bool pressed = false;
};

} // namespace engine
