/*
 * Turns a box's full edge lengths into half extents at the transform's current scale, and reports
 * a new size through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
const auto reg = Reflect<BoxCollider>("BoxCollider")
                     .Base<Collider>()
                     .Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    // Size (2, 4, 6) under scale (1, -1, 0.5) gives half extents (1, 2, 1.5).
    return ColliderShape::Box(_size * 0.5f * glm::abs(GetTransform()->LossyScale()));
}

} // namespace engine
