/*
 * Maps a channel to the matching getter or setter of a transform, so a tween can capture and write
 * the same vector without knowing which one it drives.
 */
#include "engine/animation/tween/TransformChannel.h"

#include "engine/core/Transform.h"

namespace engine {

glm::vec3 TransformChannels::Get(const Transform& transform, TransformChannel channel) {
    switch (channel) {
    case TransformChannel::Position:
        return transform.Position();
    case TransformChannel::LocalPosition:
        return transform.LocalPosition();
    case TransformChannel::LocalScale:
        return transform.LocalScale();
    }
    // A value outside the enum reads the local position, whereas Set writes nothing for it.
    return transform.LocalPosition();
}

void TransformChannels::Set(Transform& transform, TransformChannel channel, const glm::vec3& value) {
    switch (channel) {
    case TransformChannel::Position:
        transform.SetPosition(value);
        return;
    case TransformChannel::LocalPosition:
        transform.SetLocalPosition(value);
        return;
    case TransformChannel::LocalScale:
        transform.SetLocalScale(value);
        return;
    }
}

} // namespace engine
