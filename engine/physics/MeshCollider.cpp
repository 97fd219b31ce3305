#include "engine/physics/MeshCollider.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
const auto reg = Reflect<MeshCollider>("MeshCollider").Base<Collider>();
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const { return ColliderShape::Mesh(_mesh, GetTransform()->LossyScale()); }

} // namespace engine
