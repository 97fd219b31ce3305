/*
 * Builds a character's list of rigid parts from the RigParts below an object, or takes it from
 * data, and submits the visible ones when collected. Awake calls BindRig when partsFromRig is set,
 * BindRig turns shapes into meshes and offsets, and Collect combines each offset with its bone's
 * current matrix. BindRig sets no materials, so a part's index must fit the slots of the base
 * renderer.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/animation/rig/RigPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Primitives.h"

#include <cstdio>
#include <map>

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
                     .Field("parts", &SkinnedMeshRenderer::parts)
                     .Field("partsFromRig", &SkinnedMeshRenderer::partsFromRig);

// Rigs repeat the same few sizes; one mesh per size keeps their parts batching together.
std::shared_ptr<Mesh> MeshFor(const RigPart& part) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    char key[160];
    // The key holds the shape and its sizes to six significant digits, so equal parts share one
    // mesh. The longest possible text fits within the buffer.
    std::snprintf(key, sizeof key, "%d %g %g %g %g %g", static_cast<int>(part.shape), part.size.x,
                  part.size.y, part.size.z, part.radius, part.height);
    auto& mesh = cache[key];
    if (mesh) return mesh;
    switch (part.shape) {
    case PartShape::RoundedBox:
        mesh = Primitives::RoundedBox(part.size, part.radius);
        break;
    case PartShape::Capsule:
        mesh = Primitives::Capsule(part.radius, part.height);
        break;
    case PartShape::Cylinder:
        mesh = Primitives::Cylinder(part.radius, part.height);
        break;
    // Leaves the entry null; BindRig then drops the part.
    default:
        break;
    }
    return mesh;
}

} // namespace

void SkinnedMeshRenderer::BindRig(GameObject* root) {
    parts.clear();
    if (!root) return;
    for (RigPart* rigPart : root->GetComponentsInChildren<RigPart>(true)) {
        if (rigPart->IsSocket()) continue;
        SkinPart p;
        p.bone = rigPart->GetTransform();
        p.position = rigPart->center;
        p.rotation = Math::Euler(rigPart->shapeEuler);
        p.material = rigPart->material;
        switch (rigPart->shape) {
        case PartShape::Cube:
            // Cubes share one mesh and are stretched by scale. Rounded boxes and capsules get a
            // mesh per size instead, since uneven scaling would distort their rounding.
            p.mesh = Primitives::Shared("Cube");
            p.scale = rigPart->size;
            break;
        case PartShape::Sphere:
            p.mesh = Primitives::Shared("Sphere");
            // One scale for all axes keeps the sphere round; size.y and size.z are not read.
            p.scale = Vector3(rigPart->size.x);
            break;
        default:
            p.mesh = MeshFor(*rigPart);
            break;
        }
        if (p.mesh) parts.push_back(std::move(p));
    }
}

void SkinnedMeshRenderer::Awake() {
    if (partsFromRig) BindRig(GetGameObject());
}

void SkinPart::SetMeshName(const std::string& name) {
    // An empty name clears the mesh without a log line.
    mesh = name.empty() ? nullptr : Primitives::Shared(name);
    if (!name.empty() && !mesh)
        Log::Error("[SkinnedMeshRenderer] no mesh called \"" + name + "\"; the part is not drawn");
}

void SkinnedMeshRenderer::Collect(DrawList& list) {
    const auto& materials = SharedMaterials();
    for (const SkinPart& part : parts) {
        Transform* bone = part.bone.Get();
        // A part with a bad index or an empty slot is skipped alone: with two materials, index 2
        // or -1 draws nothing and the other parts still appear.
        if (!bone || !part.mesh || part.material < 0 ||
            static_cast<size_t>(part.material) >= materials.size() ||
            !materials[static_cast<size_t>(part.material)])
            continue;
        Matrix4 model = bone->LocalToWorld() * part.Offset();
        Vector3 centre(model * Vector4(part.mesh->BoundsCenter(), 1.0f));
        // The column lengths are the axis scales, and the largest one sizes the culling sphere so
        // that a stretched part is not dropped early. Scales 1, 3 and 2 with extents of length 0.5
        // give a radius of 1.5.
        float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        if (!list.Visible(centre, glm::length(part.mesh->BoundsExtents()) * scale)) continue;
        list.AddMesh(part.mesh, 0, *materials[static_cast<size_t>(part.material)], model);
    }
}

} // namespace engine
