/*
 * Holds the geometry of one box, sphere, capsule or mesh and answers questions about it without a
 * physics library. The factories normalise dimensions, and the later code relies on that. Queries
 * take a pose: ClosestPoint brings the point into the shape's frame and the answer back out, while
 * AppendTriangles and WorldBounds carry the local geometry into the world. A mesh keeps its scale
 * in _halfExtents and applies it to the vertices on each use.
 */
#include "engine/physics/ColliderShape.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool Near(float a, float b) {
    // The tolerance is absolute up to magnitude 1 and relative above it: near 100 a gap of 0.0005
    // passes, since 0.001 is allowed, while near 0.5 a gap of 0.00002 fails.
    return std::abs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::abs(a), std::abs(b)));
}
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

glm::vec3 AxisVector(int axis) {
    glm::vec3 v(0.0f);
    v[axis] = 1.0f;
    return v;
}

// Real-time collision detection's closest point on a triangle.
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Finds which corner, edge or face region p projects into, testing corners and edges before
    // the interior. For a = (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2 and d3 =
    // -2, vc = -8, and the edge ab case returns (1,0,0).
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // vc, vb and va are the unnormalised barycentric weights of c, b and a; a weight that is not
    // positive puts p on or beyond the opposite edge.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // With the corners and edges ruled out, the projection lies inside, and dividing by the sum
    // makes the three weights add up to 1.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Rings of points from pole to pole; a capsule repeats the equator ring, shifted up and
// down by `halfSegment`, and the band between the two copies is its cylinder.
void AppendRounded(float radius, float halfSegment, int axis, std::vector<glm::vec3>& local) {
    const int slices = 12, stacks = 8;
    // Taking the next two axes in cyclic order gives a perpendicular pair for whichever axis is
    // up.
    glm::vec3 up = AxisVector(axis), u = AxisVector((axis + 1) % 3), w = AxisVector((axis + 2) % 3);
    std::vector<std::vector<glm::vec3>> rings;
    for (int k = 0; k <= stacks; ++k) {
        float phi = 3.14159265f * static_cast<float>(k) / stacks;
        // A capsule with a straight part gets 10 rings from the 9 steps, because the equator step
        // adds two; a sphere gets 9.
        std::vector<float> shifts;
        if (k < stacks / 2)
            shifts = {halfSegment};
        else if (k > stacks / 2)
            shifts = {-halfSegment};
        else if (halfSegment > 0.0f)
            shifts = {halfSegment, -halfSegment};
        else
            shifts = {0.0f};
        for (float shift : shifts) {
            std::vector<glm::vec3> ring;
            for (int i = 0; i < slices; ++i) {
                float theta = 6.28318531f * static_cast<float>(i) / slices;
                ring.push_back(up * (std::cos(phi) * radius + shift) +
                               (u * std::cos(theta) + w * std::sin(theta)) * (std::sin(phi) * radius));
            }
            rings.push_back(std::move(ring));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int i = 0; i < slices; ++i) {
            // The last slice wraps to point 0, which closes the ring.
            int j = (i + 1) % slices;
            const glm::vec3 &a = rings[r][i], &b = rings[r][j], &c = rings[r + 1][i], &d = rings[r + 1][j];
            // Winding is not settled here, since AppendTriangles turns each face outward. The
            // first ring is a single point at the pole, so triangles with two corners there have
            // no area and are dropped later.
            local.insert(local.end(), {a, b, c, b, d, c});
        }
    }
}

} // namespace

ColliderShape ColliderShape::Box(const glm::vec3& halfExtents) {
    ColliderShape s;
    s._kind = Kind::Box;
    // ClosestPoint clamps between -_halfExtents and _halfExtents, which needs values that are not
    // negative.
    s._halfExtents = glm::abs(halfExtents);
    return s;
}

ColliderShape ColliderShape::Sphere(float radius) {
    ColliderShape s;
    s._kind = Kind::Sphere;
    s._radius = std::abs(radius);
    return s;
}

ColliderShape ColliderShape::Capsule(float radius, float height, int axis) {
    ColliderShape s;
    s._kind = Kind::Capsule;
    s._radius = std::abs(radius);
    // Keeps the straight half, _height / 2 - _radius, at zero or more, as the clamp in
    // ClosestPoint requires. Radius 1 with height 1 becomes height 2, in effect a sphere.
    s._height = std::max(std::abs(height), 2.0f * s._radius);
    s._axis = std::clamp(axis, 0, 2);
    return s;
}

ColliderShape ColliderShape::Mesh(std::shared_ptr<const TriangleMesh> mesh, const glm::vec3& scale) {
    ColliderShape s;
    s._kind = Kind::Mesh;
    s._mesh = std::move(mesh);
    // The sign is kept, unlike a box's extents, so a negative scale mirrors the vertices.
    s._halfExtents = scale;
    return s;
}

bool ColliderShape::SameAs(const ColliderShape& o) const {
    if (_kind != o._kind) return false;
    switch (_kind) {
    case Kind::Box:
        return Near(_halfExtents, o._halfExtents);
    case Kind::Sphere:
        return Near(_radius, o._radius);
    case Kind::Capsule:
        return Near(_radius, o._radius) && Near(_height, o._height) && _axis == o._axis;
    case Kind::Mesh:
        // Meshes are compared by pointer, so an equal copy of the same triangles still counts as a
        // different shape.
        return _mesh == o._mesh && Near(_halfExtents, o._halfExtents);
    }
    return false;
}

glm::vec3 ColliderShape::ClosestPoint(const ShapePose& pose, const glm::vec3& point) const {
    glm::quat inv = glm::inverse(pose.rotation);
    // Undoes the pose, so each case below works around an unrotated shape at the origin.
    glm::vec3 local = inv * (point - pose.position);
    switch (_kind) {
    case Kind::Box:
        return pose.position + pose.rotation * glm::clamp(local, -_halfExtents, _halfExtents);
    case Kind::Sphere: {
        float d = glm::length(local);
        // Returning here also means d is above zero in the division that follows.
        if (d <= _radius) return point;
        return pose.position + pose.rotation * (local * (_radius / d));
    }
    case Kind::Capsule: {
        // The capsule is treated as a segment with a radius: q is the nearest point on the
        // segment, and the rest is the sphere case around q.
        float half = _height * 0.5f - _radius;
        glm::vec3 q(0.0f);
        q[_axis] = std::clamp(local[_axis], -half, half);
        glm::vec3 off = local - q;
        float d = glm::length(off);
        if (d <= _radius) return point;
        return pose.position + pose.rotation * (q + off * (_radius / d));
    }
    case Kind::Mesh: {
        if (!_mesh || _mesh->indices.size() < 3) return pose.position;
        glm::vec3 best = pose.position;
        float bestD = std::numeric_limits<float>::max();
        const auto& v = _mesh->vertices;
        const auto& idx = _mesh->indices;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            // A triangle with an index past the vertex list is skipped, as it is in
            // AppendTriangles.
            if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
            glm::vec3 c = ClosestOnTriangle(local, v[idx[i]] * _halfExtents, v[idx[i + 1]] * _halfExtents,
                                            v[idx[i + 2]] * _halfExtents);
            // Squared distances give the same order as real ones and save a square root. On a tie
            // the earlier triangle stays.
            float d = glm::dot(c - local, c - local);
            if (d < bestD) {
                bestD = d;
                best = c;
            }
        }
        return pose.position + pose.rotation * best;
    }
    }
    return point;
}

void ColliderShape::AppendTriangles(const ShapePose& pose, std::vector<glm::vec3>& vertices,
                                    std::vector<int>& triangles) const {
    std::vector<glm::vec3> local; // three per triangle
    if (_kind == Kind::Box) {
        glm::vec3 h = _halfExtents;
        auto corner = [&](int i) {
            // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z, so
            // corner 5 is (+x, -y, +z).
            return glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        };
        // Each row walks around the rim of one face, so cutting from its first to its third corner
        // gives two triangles that cover it.
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (auto& f : faces) {
            local.insert(local.end(), {corner(f[0]), corner(f[1]), corner(f[2])});
            local.insert(local.end(), {corner(f[0]), corner(f[2]), corner(f[3])});
        }
    } else if (_kind == Kind::Sphere) {
        AppendRounded(_radius, 0.0f, 1, local);
    } else if (_kind == Kind::Capsule) {
        AppendRounded(_radius, _height * 0.5f - _radius, _axis, local);
    } else if (_mesh) {
        const auto& v = _mesh->vertices;
        const auto& idx = _mesh->indices;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
            local.insert(local.end(), {v[idx[i]] * _halfExtents, v[idx[i + 1]] * _halfExtents,
                                       v[idx[i + 2]] * _halfExtents});
        }
    }
    bool convex = _kind != Kind::Mesh;
    for (size_t i = 0; i + 2 < local.size(); i += 3) {
        glm::vec3 a = local[i], b = local[i + 1], c = local[i + 2];
        glm::vec3 n = glm::cross(b - a, c - a);
        // Drops triangles with almost no area, whose normal would give no usable direction.
        if (glm::dot(n, n) < 1e-12f) continue;
        // The centre lies inside a convex solid, so each face must look away from it.
        if (convex && glm::dot(n, (a + b + c) / 3.0f) < 0.0f) std::swap(b, c);
        // Indices start after what the vector already holds, so several shapes can share one pair
        // of lists. With 36 vertices present, the next triangle is 36, 37, 38. Corners are not
        // shared between triangles.
        int base = static_cast<int>(vertices.size());
        for (const glm::vec3& p : {a, b, c})
            vertices.push_back(pose.position + pose.rotation * p);
        triangles.insert(triangles.end(), {base, base + 1, base + 2});
    }
}

void ColliderShape::WorldBounds(const ShapePose& pose, glm::vec3& min, glm::vec3& max) const {
    glm::mat3 r = glm::mat3_cast(pose.rotation);
    // Absolute matrix entries add up the farthest reach along each world axis. Half extents (1, 2,
    // 3) turned 90 degrees about Z give (2, 1, 3).
    glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
    glm::vec3 ext(0.0f), centre = pose.position;
    switch (_kind) {
    case Kind::Box:
        ext = a * _halfExtents;
        break;
    case Kind::Sphere:
        ext = glm::vec3(_radius);
        break;
    case Kind::Capsule:
        // Only the inner segment depends on rotation; the round ends add the radius equally on
        // each axis.
        ext = a * (AxisVector(_axis) * (_height * 0.5f - _radius)) + glm::vec3(_radius);
        break;
    case Kind::Mesh: {
        // Set before the early return, so a missing or empty mesh gives a box of zero size at the
        // position.
        min = max = pose.position;
        if (!_mesh || _mesh->vertices.empty()) return;
        // Starts inside out, so the first vertex sets both corners.
        min = glm::vec3(std::numeric_limits<float>::max());
        max = -min;
        for (const glm::vec3& v : _mesh->vertices) {
            glm::vec3 w = pose.position + pose.rotation * (v * _halfExtents);
            min = glm::min(min, w);
            max = glm::max(max, w);
        }
        return;
    }
    }
    min = centre - ext;
    max = centre + ext;
}

} // namespace engine
