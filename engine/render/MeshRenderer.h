#pragma once
// Draws a mesh at its transform, sub-mesh i with material i.
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    // In data the mesh is a primitive's name ("Cube", see Primitives::Shared).
    std::string MeshName() const { return mesh ? mesh->Name() : std::string(); }
    void SetMeshName(const std::string& name);

    void Collect(DrawList& list) override;
};

} // namespace engine
