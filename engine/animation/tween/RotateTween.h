#pragma once
// A rotation tween, in one of the RotateModes.
#include "engine/animation/tween/TweenCore.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

class RotateTween final : public TweenCore {
public:
    RotateTween(Transform* transform, bool local, glm::vec3 euler, RotateMode mode);

protected:
    void Capture() override;
    void Apply(const TweenProgress& p) override;

private:
    Transform* _transform; // alive while the tween runs: it is the target
    bool _local;
    glm::vec3 _euler;
    RotateMode _mode;
    glm::vec3 _startEuler{0.0f};
    glm::vec3 _change{0.0f};
    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _axis{0.0f, 1.0f, 0.0f};
    float _angle = 0.0f;
};

} // namespace engine
