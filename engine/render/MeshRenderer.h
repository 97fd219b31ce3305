#pragma once
// Draws a mesh at its transform, sub-mesh i with material i.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    void Collect(DrawList& list) override;
};

} // namespace engine
