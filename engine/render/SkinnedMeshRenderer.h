#pragma once
// A character made of rigid parts, each following one bone of a rig: a part is drawn at
// its bone's world placement times its own offset, with the renderer's material of its
// index. Parts whose bone is gone are not drawn.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

struct SkinPart {
    Ref<Transform> bone;
    std::shared_ptr<Mesh> mesh;
    Matrix4 offset{1.0f};
    size_t material = 0;
};

class SkinnedMeshRenderer : public Renderer {
public:
    std::vector<SkinPart> parts;

    void Collect(DrawList& list) override;
};

} // namespace engine
