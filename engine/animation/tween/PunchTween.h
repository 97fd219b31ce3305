#pragma once
// A punch: the value springs towards start + punch and oscillates back to its start,
// `vibrato` half-swings that die away; elasticity 1 swings as far to the other side,
// 0 never passes the start.
#include "engine/animation/tween/TransformChannel.h"
#include "engine/animation/tween/TweenCore.h"

#include <glm/vec3.hpp>

namespace engine {

class Transform;

class PunchTween final : public TweenCore {
public:
    PunchTween(Transform* transform, TransformChannel channel, glm::vec3 punch, int vibrato, float elasticity,
               bool snapping);

protected:
    void Capture() override;
    void Apply(const TweenProgress& p) override;

private:
    Transform* _transform; // alive while the tween runs: it is the target
    TransformChannel _channel;
    glm::vec3 _punch;
    int _vibrato;
    float _elasticity;
    bool _snapping;
    glm::vec3 _start{0.0f};
};

} // namespace engine
