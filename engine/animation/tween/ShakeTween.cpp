/*
 * Offsets one transform vector through a chain of random waypoints. Capture reads the start and
 * draws the chain from the duration and settings of that moment; Apply finds the segment that the
 * progress falls in and blends linearly between its two ends.
 */
#include "engine/animation/tween/ShakeTween.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A direction within `degrees` of `around`, turned about a random perpendicular axis.
glm::vec3 Deviate(const glm::vec3& around, float degrees) {
    glm::vec3 axis = glm::cross(around, Random::OnUnitSphere());
    // A random vector parallel to `around` leaves no axis to normalise, so the direction is
    // returned unturned.
    if (glm::length(axis) < 1e-4f) return around;
    return Math::AngleAxis(Random::Range(-degrees, degrees), glm::normalize(axis)) * around;
}

} // namespace

ShakeTween::ShakeTween(Transform* transform, TransformChannel channel, const ShakeSettings& settings)
    : _transform(transform), _channel(channel), _settings(settings) {
    ease = Ease::Linear; // the waypoints already shape the motion
}

void ShakeTween::Capture() {
    _start = TransformChannels::Get(*_transform, _channel);
    // Half a second at vibrato 10 gives 5 segments and 6 points; the minimum of 2 keeps one offset
    // between the zero ends.
    int segments = std::max(2, static_cast<int>(std::lround(_settings.vibrato * duration)));
    float spread =
        _settings.mode == ShakeRandomness::Harmonic ? _settings.randomness * 0.25f : _settings.randomness;
    _points.assign(1, glm::vec3(0.0f));
    glm::vec3 direction = Random::OnUnitSphere();
    for (int i = 1; i < segments; ++i) {
        if (i > 1) direction = Deviate(-direction, spread);
        // With 5 segments the fade runs 0.8, 0.6, 0.4, 0.2.
        float amplitude =
            _settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
        _points.push_back(direction * _settings.strength * amplitude);
    }
    _points.push_back(glm::vec3(0.0f));
}

void ShakeTween::Apply(const TweenProgress& p) {
    float along = std::clamp(p.eased, 0.0f, 1.0f) * static_cast<float>(_points.size() - 1);
    // At progress 1 `along` is the last index; the cap keeps i + 1 in range and f becomes 1.
    size_t i = std::min(static_cast<size_t>(along), _points.size() - 2);
    float f = along - static_cast<float>(i);
    glm::vec3 value = _start + _points[i] + (_points[i + 1] - _points[i]) * f;
    if (_settings.snapping) value = glm::round(value);
    TransformChannels::Set(*_transform, _channel, value);
}

} // namespace engine
