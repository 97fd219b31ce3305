/*
 * Doubles the mesh's half-size extents and multiplies them by the holder's world scale; the
 * holder's rotation plays no part.
 */
#include "Src/Scripts/Extensions/HvMeshExtensions.h"

#include "engine/core/Transform.h"

namespace Holvane {

engine::Vector3 HvMeshExtensions::GetRealSize(const engine::MeshRenderer* holder) {
    if (!holder || !holder->mesh) return engine::Math::Zero();
    return holder->mesh->BoundsExtents() * 2.0f * holder->GetTransform()->LossyScale();
}

} // namespace Holvane
