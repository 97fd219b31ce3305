/*
 * Builds a capsule shape from a radius, an end-to-end height and an axis, scaled by the transform
 * each time Shape is called. Setters store the value and then call ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {
const auto reg = Reflect<CapsuleCollider>("CapsuleCollider")
                     .Base<Collider>()
                     .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
                     .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
                     .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Shape indexes the scale vector with this value, so anything outside 0 to 2 is refused and
    // the old axis stays.
    if (axis < 0 || axis > 2) {
        Log::Error("[Physics] capsule direction " + std::to_string(axis) + " on " + Name() +
                   " is not 0, 1 or 2");
        return;
    }
    _direction = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    glm::vec3 s = glm::abs(GetTransform()->LossyScale());
    // With direction 1, radius 0.5, height 2 and scale (2, 3, 1), the radius takes max(1, 2) and
    // becomes 1, and the height becomes 6.
    float across = std::max(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
    return ColliderShape::Capsule(_radius * across, _height * s[_direction], _direction);
}

} // namespace engine
