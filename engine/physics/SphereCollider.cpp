/*
 * Registers the sphere's radius as a reflected property and builds its collision shape from the
 * transform's world scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {
const auto reg = Reflect<SphereCollider>("SphereCollider")
                     .Base<Collider>()
                     .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    // A mirrored axis counts by its size: radius 0.5 at scale (-3, 1, 2) gives 1.5.
    glm::vec3 s = glm::abs(GetTransform()->LossyScale());
    return ColliderShape::Sphere(_radius * std::max({s.x, s.y, s.z}));
}

} // namespace engine
