#pragma once
// A character made of rigid parts, each following one bone of a rig: a part is drawn at
// its bone's world placement times its own offset, with the renderer's material of its
// index. Parts whose bone is gone are not drawn.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SkinPart {
    Ref<Transform> bone;
    std::shared_ptr<Mesh> mesh;
    // Placement in the bone's space.
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    int material = 0;

    Matrix4 Offset() const { return Math::TRS(position, rotation, scale); }
    // In data the mesh is a primitive's name, as for MeshRenderer.
    std::string MeshName() const { return mesh ? mesh->Name() : std::string(); }
    void SetMeshName(const std::string& name);
};

class SkinnedMeshRenderer : public Renderer {
public:
    std::vector<SkinPart> parts;
    // Build the parts from the rig below this object when it is created.
    bool partsFromRig = false;

    // One part per shaped RigPart below `root` (depth first), sized as the part says,
    // with its material slot; replaces the parts there were.
    void BindRig(GameObject* root);

    void Awake() override;
    void Collect(DrawList& list) override;
};

} // namespace engine
