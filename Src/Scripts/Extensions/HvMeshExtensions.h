#pragma once
// World-space size of a drawn mesh.
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace Holvane {

class HvMeshExtensions {
public:
    HvMeshExtensions() = delete;

    // The mesh's bounds times the holder's world scale; zero without a mesh.
    static engine::Vector3 GetRealSize(const engine::MeshRenderer* holder);
};

} // namespace Holvane
