#pragma once
// Which vector of a transform a tween reads and writes.
#include <glm/vec3.hpp>

namespace engine {

class Transform;

enum class TransformChannel { Position, LocalPosition, LocalScale };

class TransformChannels {
public:
    static glm::vec3 Get(const Transform& transform, TransformChannel channel);
    static void Set(Transform& transform, TransformChannel channel, const glm::vec3& value);
};

} // namespace engine
