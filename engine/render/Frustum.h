#pragma once
// The six planes of a view-projection (OpenGL clip depth -1..1), for culling bounding spheres.
#include "engine/core/Math.h"

#include <array>

namespace engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Matrix4& viewProjection);

    // True unless the sphere lies wholly outside one plane.
    bool Intersects(const Vector3& centre, float radius) const;

private:
    std::array<Vector4, 6> _planes{}; // normal towards the inside, then distance
};

} // namespace engine
