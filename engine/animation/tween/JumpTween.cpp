/*
 * Moves a transform from its captured position to the end while adding hops on Y. The travel
 * follows the ease and the loop increments, but the hops follow linear progress, so the ease does
 * not bend their rhythm.
 */
#include "engine/animation/tween/JumpTween.h"

#include "engine/core/Transform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

JumpTween::JumpTween(Transform* transform, bool local, glm::vec3 end, float power, int jumps, bool snapping)
    : _transform(transform), _local(local), _end(end), _power(power), _jumps(std::max(jumps, 1)),
      _snapping(snapping) {}

void JumpTween::Capture() { _start = _local ? _transform->LocalPosition() : _transform->Position(); }

void JumpTween::Apply(const TweenProgress& p) {
    float f = p.eased + static_cast<float>(p.increments);
    glm::vec3 position = _start + (_end - _start) * f;
    float hop = p.linear * static_cast<float>(_jumps);
    float h = hop - std::floor(hop);
    // With 2 jumps and power 3, linear progress 0.25 gives h = 0.5 and a lift of 3.
    position.y += 4.0f * _power * h * (1.0f - h);
    if (_snapping) position = glm::round(position);
    if (_local)
        _transform->SetLocalPosition(position);
    else
        _transform->SetPosition(position);
}

} // namespace engine
