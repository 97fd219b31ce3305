#pragma once
// The geometry of one collider at its transform's current scale, in the collider's own frame
// (its centre at the origin). The physics world builds its shapes from it; closest-point
// queries and the navmesh bake read it without the physics library.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Triangles in the collider's unscaled local space; shared, never edited in place.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices; // three per triangle
};

// Where a shape sits in the world: its centre and its rotation.
struct ShapePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class ColliderShape {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh };

    static ColliderShape Box(const glm::vec3& halfExtents);
    static ColliderShape Sphere(float radius);
    // height is end to end and never less than 2 * radius; axis 0, 1 or 2.
    static ColliderShape Capsule(float radius, float height, int axis);
    static ColliderShape Mesh(std::shared_ptr<const TriangleMesh> mesh, const glm::vec3& scale);

    Kind GetKind() const { return _kind; }
    glm::vec3 HalfExtents() const { return _halfExtents; }
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    int Axis() const { return _axis; }
    const std::shared_ptr<const TriangleMesh>& MeshData() const { return _mesh; }
    glm::vec3 MeshScale() const { return _halfExtents; }

    // Same kind and the same dimensions to within a hair: the built shape can stay.
    bool SameAs(const ColliderShape& other) const;

    // The nearest point of the solid to `point` (the point itself when inside); meshes are
    // surfaces, so their nearest point always lies on a triangle.
    glm::vec3 ClosestPoint(const ShapePose& pose, const glm::vec3& point) const;
    // World-space triangles; convex shapes wind them so the cross product of the first two
    // edges points outward.
    void AppendTriangles(const ShapePose& pose, std::vector<glm::vec3>& vertices,
                         std::vector<int>& triangles) const;
    // Smallest world box around the shape.
    void WorldBounds(const ShapePose& pose, glm::vec3& min, glm::vec3& max) const;

private:
    Kind _kind = Kind::Box;
    glm::vec3 _halfExtents{0.5f}; // box half extents, or the mesh scale
    float _radius = 0.5f;
    float _height = 1.0f;
    int _axis = 1;
    std::shared_ptr<const TriangleMesh> _mesh;
};

} // namespace engine
