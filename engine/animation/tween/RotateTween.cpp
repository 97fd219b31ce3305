/*
 * Turns a transform by one of two routes: along Euler angles, as a start plus a change, or about a
 * single axis by a growing angle. Capture works out the route once from the orientation at that
 * moment, and Apply scales it by the eased progress plus the loop increments.
 */
#include "engine/animation/tween/RotateTween.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

RotateTween::RotateTween(Transform* transform, bool local, glm::vec3 euler, RotateMode mode)
    : _transform(transform), _local(local), _euler(euler), _mode(mode) {}

void RotateTween::Capture() {
    _startEuler = _local ? _transform->LocalEulerAngles() : _transform->EulerAngles();
    _startRotation = _local ? _transform->LocalRotation() : _transform->Rotation();
    switch (_mode) {
    case RotateMode::Fast:
        // From 350 to 10 degrees the change is 20, not -340.
        _change = {Math::DeltaAngle(_startEuler.x, _euler.x), Math::DeltaAngle(_startEuler.y, _euler.y),
                   Math::DeltaAngle(_startEuler.z, _euler.z)};
        break;
    case RotateMode::Incremental:
        _change = _euler;
        break;
    case RotateMode::Shortest: {
        glm::quat delta = glm::normalize(glm::inverse(_startRotation) * Math::Euler(_euler));
        // A quaternion and its negative are the same rotation; w >= 0 picks the one that turns by
        // at most 180 degrees.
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
        // The change was taken as inverse(start) * end, so it must multiply on the right to reach
        // the end at f = 1.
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
