#pragma once
// Transform resets.
#include "engine/core/Transform.h"

namespace Holvane {

class HVTransformExtensions {
public:
    HVTransformExtensions() = delete;

    // Local position 0, no rotation, scale 1.
    static engine::Transform* ResetLocalTransform(engine::Transform* transform);
    // World position 0, world rotation none, local scale 1.
    static engine::Transform* ResetWorldTransform(engine::Transform* transform);
};

} // namespace Holvane
