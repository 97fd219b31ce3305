#pragma once
// A position that moves to its end along the ease while hopping `jumps` times: each hop
// is a parabola in time of height `power` on the Y axis, at its top at the hop's middle.
#include "engine/animation/tween/TweenCore.h"

#include <glm/vec3.hpp>

namespace engine {

class Transform;

class JumpTween final : public TweenCore {
public:
    JumpTween(Transform* transform, bool local, glm::vec3 end, float power, int jumps, bool snapping);

protected:
    void Capture() override;
    void Apply(const TweenProgress& p) override;

private:
    Transform* _transform; // alive while the tween runs: it is the target
    bool _local;
    glm::vec3 _start{0.0f};
    glm::vec3 _end;
    float _power;
    int _jumps;
    bool _snapping;
};

} // namespace engine
