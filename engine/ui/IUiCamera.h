#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// What a world-space canvas needs from the camera that looks at it: the world ray
// through a screen point (pixels, origin at the lower-left corner, y up).
class IUiCamera {
public:
    virtual ~IUiCamera() = default;
    virtual bool ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const = 0;
};

} // namespace engine
