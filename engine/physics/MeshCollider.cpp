/*
 * Holds a shared, constant triangle mesh and hands it, with the transform's lossy scale, to the
 * physics shape; the list setters edit a copy and pass it through SetMesh, which reports the shape
 * change.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
const auto reg = Reflect<MeshCollider>("MeshCollider")
                     .Base<Collider>()
                     .Property("vertices", &MeshCollider::Vertices, &MeshCollider::SetVertices)
                     .Property("triangles", &MeshCollider::Triangles, &MeshCollider::SetTriangles);
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

std::vector<glm::vec3> MeshCollider::Vertices() const {
    return _mesh ? _mesh->vertices : std::vector<glm::vec3>{};
}

void MeshCollider::SetVertices(std::vector<glm::vec3> vertices) {
    // Others may hold the current mesh, so it is copied rather than edited. The indices stay as
    // they were and can point past the new vertices until SetTriangles runs.
    auto mesh = std::make_shared<TriangleMesh>(_mesh ? *_mesh : TriangleMesh{});
    mesh->vertices = std::move(vertices);
    SetMesh(std::move(mesh));
}

std::vector<int> MeshCollider::Triangles() const {
    // A negative index, stored as ~0u, reads back as -1.
    return _mesh ? std::vector<int>(_mesh->indices.begin(), _mesh->indices.end()) : std::vector<int>{};
}

void MeshCollider::SetTriangles(std::vector<int> triangles) {
    auto mesh = std::make_shared<TriangleMesh>(_mesh ? *_mesh : TriangleMesh{});
    mesh->indices.clear();
    // Negative indices are bad data; the shape skips out-of-range triangles anyway.
    for (int i : triangles)
        mesh->indices.push_back(i < 0 ? ~0u : static_cast<uint32_t>(i));
    SetMesh(std::move(mesh));
}

ColliderShape MeshCollider::Shape() const { return ColliderShape::Mesh(_mesh, GetTransform()->LossyScale()); }

} // namespace engine
