/*
 * Derives six clip planes from a matrix and tests spheres against them.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Matrix4& m) {
    Vector4 row[4];
    // glm indexes columns first, so a row is gathered across all four.
    for (int i = 0; i < 4; ++i)
        row[i] = Vector4(m[0][i], m[1][i], m[2][i], m[3][i]);
    _planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
               row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (Vector4& p : _planes) {
        // With unit normals the plane test gives a true distance, comparable to the radius.
        float len = glm::length(Vector3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const Vector3& centre, float radius) const {
    for (const Vector4& p : _planes)
        if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
    return true;
}

} // namespace engine
