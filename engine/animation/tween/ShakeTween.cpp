#include "engine/animation/tween/ShakeTween.h"

#include "engine/core/Transform.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {

float Unit() {
    static std::minstd_rand generator(0x5eed);
    return static_cast<float>(generator() - generator.min()) /
           static_cast<float>(generator.max() - generator.min());
}

float Range(float a, float b) { return a + (b - a) * Unit(); }

glm::vec3 RandomDirection() {
    for (;;) {
        glm::vec3 v(Range(-1, 1), Range(-1, 1), Range(-1, 1));
        float len = glm::length(v);
        if (len > 1e-3f && len <= 1.0f) return v / len;
    }
}

// A direction within `degrees` of `around`, turned about a random perpendicular axis.
glm::vec3 Deviate(const glm::vec3& around, float degrees) {
    glm::vec3 axis = glm::cross(around, RandomDirection());
    if (glm::length(axis) < 1e-4f) return around;
    float angle = glm::radians(Range(-degrees, degrees));
    return glm::angleAxis(angle, glm::normalize(axis)) * around;
}

} // namespace

ShakeTween::ShakeTween(Transform* transform, TransformChannel channel, const ShakeSettings& settings)
    : _transform(transform), _channel(channel), _settings(settings) {
    ease = Ease::Linear; // the waypoints already shape the motion
}

void ShakeTween::Capture() {
    _start = TransformChannels::Get(*_transform, _channel);
    int segments = std::max(2, static_cast<int>(std::lround(_settings.vibrato * duration)));
    float spread =
        _settings.mode == ShakeRandomness::Harmonic ? _settings.randomness * 0.25f : _settings.randomness;
    _points.assign(1, glm::vec3(0.0f));
    glm::vec3 direction = RandomDirection();
    for (int i = 1; i < segments; ++i) {
        if (i > 1) direction = Deviate(-direction, spread);
        float amplitude =
            _settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
        _points.push_back(direction * _settings.strength * amplitude);
    }
    _points.push_back(glm::vec3(0.0f));
}

void ShakeTween::Apply(const TweenProgress& p) {
    float along = std::clamp(p.eased, 0.0f, 1.0f) * static_cast<float>(_points.size() - 1);
    size_t i = std::min(static_cast<size_t>(along), _points.size() - 2);
    float f = along - static_cast<float>(i);
    glm::vec3 value = _start + _points[i] + (_points[i + 1] - _points[i]) * f;
    if (_settings.snapping) value = glm::round(value);
    TransformChannels::Set(*_transform, _channel, value);
}

} // namespace engine
