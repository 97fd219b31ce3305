#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh, for level geometry. It never adds to a body's mass: under a moving body
// it is carried along like a kinematic part.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
    // The same mesh as plain lists, as templates write it inline.
    std::vector<glm::vec3> Vertices() const;
    void SetVertices(std::vector<glm::vec3> vertices);
    std::vector<int> Triangles() const;
    void SetTriangles(std::vector<int> triangles);

    ColliderShape Shape() const override;

private:
    std::shared_ptr<const TriangleMesh> _mesh;
};

} // namespace engine
