#pragma once
// A shake: the value runs through random offsets around where it started and comes back
// there at the end. The waypoints are drawn when the shake starts.
#include "engine/animation/tween/TransformChannel.h"
#include "engine/animation/tween/TweenCore.h"

#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Transform;

struct ShakeSettings {
    glm::vec3 strength{1.0f};
    int vibrato = 10; // offsets per second
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
    ShakeRandomness mode = ShakeRandomness::Full;
};

class ShakeTween final : public TweenCore {
public:
    ShakeTween(Transform* transform, TransformChannel channel, const ShakeSettings& settings);

protected:
    void Capture() override;
    void Apply(const TweenProgress& p) override;

private:
    Transform* _transform; // alive while the tween runs: it is the target
    TransformChannel _channel;
    ShakeSettings _settings;
    glm::vec3 _start{0.0f};
    std::vector<glm::vec3> _points; // offsets; the first and the last are zero
};

} // namespace engine
