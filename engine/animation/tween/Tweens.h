#pragma once
// Making tweens, and finding them by target. Transform tweens target their transform;
// accessor tweens (floats, colours, fill amounts) target the object passed in, whose
// destruction ends them without a call.
//
//   Tweens::LocalMove(door, {0, 2, 0}, 0.5f).SetEase(Ease::InOutSine).OnComplete([] { ... });
#include "engine/animation/tween/Ease.h"
#include "engine/animation/tween/Sequence.h"
#include "engine/animation/tween/Tween.h"
#include "engine/core/Color.h"

#include <functional>
#include <glm/vec3.hpp>

namespace engine {

class Object;
class Transform;

enum class Axis { X, Y, Z };

class Tweens {
public:
    // Moves.
    static Tween Move(Transform* t, glm::vec3 to, float duration, bool snapping = false);
    static Tween LocalMove(Transform* t, glm::vec3 to, float duration, bool snapping = false);
    static Tween MoveAxis(Transform* t, Axis axis, float to, float duration, bool snapping = false);
    static Tween LocalMoveAxis(Transform* t, Axis axis, float to, float duration, bool snapping = false);
    static Tween Jump(Transform* t, glm::vec3 to, float power, int jumps, float duration,
                      bool snapping = false);
    static Tween LocalJump(Transform* t, glm::vec3 to, float power, int jumps, float duration,
                           bool snapping = false);

    // Scale, rotation.
    static Tween Scale(Transform* t, float to, float duration);
    static Tween Scale(Transform* t, glm::vec3 to, float duration);
    static Tween Rotate(Transform* t, glm::vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, glm::vec3 euler, float duration,
                             RotateMode mode = RotateMode::Fast);

    // Punches and shakes come back to where they started; they run linearly unless eased.
    static Tween PunchPosition(Transform* t, glm::vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f, bool snapping = false);
    static Tween PunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    // Shakes the local position.
    static Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);

    // Any value behind a getter and a setter, bound to `target`.
    static Tween Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration);
    static Tween Vector(Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                        glm::vec3 to, float duration);
    // Colours of materials, images and texts, through their accessors. Fade changes the
    // alpha alone and leaves red, green and blue as the setter last saw them.
    static Tween ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                         float duration);
    static Tween Fade(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                      float duration);
    // An image's fill amount; the value stays within [0, 1].
    static Tween Fill(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration);

    static Sequence NewSequence();

    // By target: the tweens made on it (or given it with SetTarget), not those nested in
    // a sequence. They return how many tweens they ended.
    static int Kill(Object* target, bool complete = false);
    static int Complete(Object* target);
    static bool IsTweening(Object* target);
    static void KillAll();
    static size_t RunningCount();
};

} // namespace engine
