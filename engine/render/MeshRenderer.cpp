/*
 * Puts a mesh into the draw list, one entry for each sub-mesh that has a material, after culling
 * the whole mesh by a bounding sphere. SetMeshName resolves a name to a shared primitive, so
 * renderers naming the same one hold the same Mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Primitives.h"

namespace engine {

namespace {
const auto reg = Reflect<MeshRenderer>("MeshRenderer")
                     .Base<Renderer>()
                     .Property("mesh", &MeshRenderer::MeshName, &MeshRenderer::SetMeshName);
}

void MeshRenderer::SetMeshName(const std::string& name) {
    mesh = name.empty() ? nullptr : Primitives::Shared(name);
    if (!name.empty() && !mesh)
        Log::Error("[MeshRenderer] no mesh called \"" + name + "\"; nothing is drawn");
}

void MeshRenderer::Collect(DrawList& list) {
    if (!mesh || SharedMaterials().empty()) return;
    const Matrix4& model = GetTransform()->LocalToWorld();
    Vector3 centre(model * Vector4(mesh->BoundsCenter(), 1.0f));
    // The longest basis column is the largest axis scale, so uneven scaling cannot shrink the
    // sphere below the mesh: scales 1, 3, 2 give 3.
    float scale = std::max(
        {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    if (!list.Visible(centre, glm::length(mesh->BoundsExtents()) * scale)) return;
    const auto& materials = SharedMaterials();
    size_t parts = std::min(materials.size(), mesh->SubMeshes().size());
    for (size_t i = 0; i < parts; ++i)
        if (materials[i]) list.AddMesh(mesh, i, *materials[i], model);
}

} // namespace engine
