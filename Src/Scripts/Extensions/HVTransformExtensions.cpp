/*
 * Puts a transform back to its neutral pose in local or world space and returns it for chaining;
 * null passes through as null.
 */
#include "Src/Scripts/Extensions/HVTransformExtensions.h"

#include "engine/core/Math.h"

namespace Holvane {

engine::Transform* HVTransformExtensions::ResetLocalTransform(engine::Transform* transform) {
    if (!transform) return nullptr;
    transform->SetLocalPositionAndRotation(engine::Math::Zero(), engine::Math::Identity());
    transform->SetLocalScale(engine::Math::One());
    return transform;
}

// Only position and rotation are world values: under a parent scaled by 2, the object still
// appears at double size.
engine::Transform* HVTransformExtensions::ResetWorldTransform(engine::Transform* transform) {
    if (!transform) return nullptr;
    transform->SetPositionAndRotation(engine::Math::Zero(), engine::Math::Identity());
    transform->SetLocalScale(engine::Math::One());
    return transform;
}

} // namespace Holvane
