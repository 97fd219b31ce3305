#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Primitives.h"

namespace engine {

namespace {
const auto regPart = Reflect<SkinPart>("SkinPart")
                         .Field("bone", &SkinPart::bone)
                         .Property("mesh", &SkinPart::MeshName, &SkinPart::SetMeshName)
                         .Field("position", &SkinPart::position)
                         .Field("rotation", &SkinPart::rotation)
                         .Field("scale", &SkinPart::scale)
                         .Field("material", &SkinPart::material);
const auto reg = Reflect<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                     .Base<Renderer>()
                     .Field("parts", &SkinnedMeshRenderer::parts);
} // namespace

void SkinPart::SetMeshName(const std::string& name) {
    mesh = name.empty() ? nullptr : Primitives::Shared(name);
    if (!name.empty() && !mesh)
        Log::Error("[SkinnedMeshRenderer] no mesh called \"" + name + "\"; the part is not drawn");
}

void SkinnedMeshRenderer::Collect(DrawList& list) {
    const auto& materials = SharedMaterials();
    for (const SkinPart& part : parts) {
        Transform* bone = part.bone.Get();
        if (!bone || !part.mesh || part.material < 0 ||
            static_cast<size_t>(part.material) >= materials.size() ||
            !materials[static_cast<size_t>(part.material)])
            continue;
        Matrix4 model = bone->LocalToWorld() * part.Offset();
        Vector3 centre(model * Vector4(part.mesh->BoundsCenter(), 1.0f));
        float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        if (!list.Visible(centre, glm::length(part.mesh->BoundsExtents()) * scale)) continue;
        list.AddMesh(part.mesh, 0, *materials[static_cast<size_t>(part.material)], model);
    }
}

} // namespace engine
