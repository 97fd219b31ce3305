#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"

namespace engine {

namespace {
const auto reg = Reflect<SkinnedMeshRenderer>("SkinnedMeshRenderer").Base<Renderer>();
}

void SkinnedMeshRenderer::Collect(DrawList& list) {
    const auto& materials = SharedMaterials();
    for (const SkinPart& part : parts) {
        Transform* bone = part.bone.Get();
        if (!bone || !part.mesh || part.material >= materials.size() || !materials[part.material]) continue;
        Matrix4 model = bone->LocalToWorld() * part.offset;
        Vector3 centre(model * Vector4(part.mesh->BoundsCenter(), 1.0f));
        float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        if (!list.Visible(centre, glm::length(part.mesh->BoundsExtents()) * scale)) continue;
        list.AddMesh(part.mesh, 0, *materials[part.material], model);
    }
}

} // namespace engine
