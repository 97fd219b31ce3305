/*
 * Offsets one transform vector from its captured start by a dying sine: the factor 1 - u shrinks
 * the swings, so the value is back at its start when u reaches 1.
 */
#include "engine/animation/tween/PunchTween.h"

#include "engine/core/Transform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PunchTween::PunchTween(Transform* transform, TransformChannel channel, glm::vec3 punch, int vibrato,
                       float elasticity, bool snapping)
    : _transform(transform), _channel(channel), _punch(punch), _vibrato(std::max(vibrato, 1)),
      _elasticity(std::clamp(elasticity, 0.0f, 1.0f)), _snapping(snapping) {
    ease = Ease::Linear; // the oscillation already dies away
}

void PunchTween::Capture() { _start = TransformChannels::Get(*_transform, _channel); }

void PunchTween::Apply(const TweenProgress& p) {
    float u = std::clamp(p.eased, 0.0f, 1.0f);
    float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(_vibrato) * u);
    // With vibrato 3, u = 0.5 gives a swing of -1; elasticity 0.4 makes it -0.4, and the fade
    // leaves -0.2 of the punch.
    if (swing < 0.0f) swing *= _elasticity;
    glm::vec3 value = _start + _punch * (swing * (1.0f - u));
    if (_snapping) value = glm::round(value);
    TransformChannels::Set(*_transform, _channel, value);
}

} // namespace engine
