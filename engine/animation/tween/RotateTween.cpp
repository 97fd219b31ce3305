#include "engine/animation/tween/RotateTween.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

namespace {

// In (-180, 180].
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Z, then X, then Y, as the transforms read Euler angles.
glm::quat FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

} // namespace

RotateTween::RotateTween(Transform* transform, bool local, glm::vec3 euler, RotateMode mode)
    : _transform(transform), _local(local), _euler(euler), _mode(mode) {}

void RotateTween::Capture() {
    _startEuler = _local ? _transform->LocalEulerAngles() : _transform->EulerAngles();
    _startRotation = _local ? _transform->LocalRotation() : _transform->Rotation();
    switch (_mode) {
    case RotateMode::Fast:
        _change = {DeltaAngle(_startEuler.x, _euler.x), DeltaAngle(_startEuler.y, _euler.y),
                   DeltaAngle(_startEuler.z, _euler.z)};
        break;
    case RotateMode::Incremental:
        _change = _euler;
        break;
    case RotateMode::Shortest: {
        glm::quat delta = glm::normalize(glm::inverse(_startRotation) * FromEuler(_euler));
        if (delta.w < 0.0f) delta = -delta;
        _angle = glm::angle(delta);
        _axis = _angle > 1e-6f ? glm::axis(delta) : glm::vec3(0, 1, 0);
        break;
    }
    }
}

void RotateTween::Apply(const TweenProgress& p) {
    float f = p.eased + static_cast<float>(p.increments);
    if (_mode == RotateMode::Shortest) {
        glm::quat q = _startRotation * glm::angleAxis(_angle * f, _axis);
        if (_local)
            _transform->SetLocalRotation(q);
        else
            _transform->SetRotation(q);
        return;
    }
    glm::vec3 euler = _startEuler + _change * f;
    if (_local)
        _transform->SetLocalEulerAngles(euler);
    else
        _transform->SetEulerAngles(euler);
}

} // namespace engine
