/*
 * Builds tween bodies and hands them to the runner. The transform factories refuse a null
 * transform and the accessor factories a missing getter or setter; both log an error and return an
 * empty handle. Otherwise the body goes through Start, which sets duration and target before
 * TweenRunner::Add returns the id that the handle wraps. No value is read or written while a tween
 * is being made: the start value is captured by the first Goto that gets past the delay. Kills and
 * queries by target pass straight to the runner.
 */
#include "engine/animation/tween/Tweens.h"

#include "engine/animation/tween/JumpTween.h"
#include "engine/animation/tween/PunchTween.h"
#include "engine/animation/tween/RotateTween.h"
#include "engine/animation/tween/SequenceTween.h"
#include "engine/animation/tween/ShakeTween.h"
#include "engine/animation/tween/TweenRunner.h"
#include "engine/animation/tween/ValueTween.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <string>

namespace engine {

namespace {

// For incremental loops `f` carries the completed cycles too: from 10 to 14, halfway through the
// third cycle, f is 2.5 and the result is 20.
float MixFloat(const float& a, const float& b, float f) { return a + (b - a) * f; }
glm::vec3 MixVector(const glm::vec3& a, const glm::vec3& b, float f) { return a + (b - a) * f; }
// Alpha is mixed like the other channels. Nothing is clamped, so an overshooting ease can pass 1:
// from 0.5 to 1 at f 1.1 gives 1.05.
Color MixColor(const Color& a, const Color& b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// The transform bodies keep the pointer and use it only when the tween runs, so a null has to be
// caught here, while the caller's name for the log is still known.
bool Check(const Object* target, const char* what) {
    if (target) return true;
    Log::Error(std::string("[Tween] ") + what + " without a target");
    return false;
}

TweenId Start(std::unique_ptr<TweenCore> tween, float duration, Object* target) {
    // A negative duration becomes 0, which Goto treats as already at the end: the first step after
    // the delay applies the final value and completes the tween.
    tween->duration = std::max(duration, 0.0f);
    tween->target = Ref<Object>(target);
    return TweenRunner::Add(std::move(tween));
}

TweenId StartVector(Transform* t, TransformChannel channel, glm::vec3 to, float duration, bool snapping) {
    // The accessors hold a bare pointer. Passing the same `t` to Start as the target lets the
    // runner end the tween, before it calls them, once the transform is destroyed.
    auto get = [t, channel] { return TransformChannels::Get(*t, channel); };
    auto set = [t, channel, snapping](const glm::vec3& v) {
        // Only the written value is rounded; the start and end stay exact, so rounding errors do
        // not add up. From 0 to 3 at 0.4 the mix is 1.2 and 1 is written.
        TransformChannels::Set(*t, channel, snapping ? glm::round(v) : v);
    };
    return Start(std::make_unique<ValueTween<glm::vec3>>(get, set, to, &MixVector), duration, t);
}

TweenId StartAxis(Transform* t, TransformChannel channel, Axis axis, float to, float duration,
                  bool snapping) {
    // Relies on Axis counting X, Y, Z from 0, in the order of the vector's components.
    int i = static_cast<int>(axis);
    auto get = [t, channel, i] { return TransformChannels::Get(*t, channel)[i]; };
    auto set = [t, channel, i, snapping](const float& v) {
        // The whole vector is read again at each write and one component replaced, so tweens on
        // the other axes, or code that moves them, are not overwritten with old values.
        glm::vec3 value = TransformChannels::Get(*t, channel);
        value[i] = snapping ? std::round(v) : v;
        TransformChannels::Set(*t, channel, value);
    };
    return Start(std::make_unique<ValueTween<float>>(get, set, to, &MixFloat), duration, t);
}

} // namespace

Tween Tweens::Move(Transform* t, glm::vec3 to, float duration, bool snapping) {
    if (!Check(t, "Move")) return {};
    return Tween(StartVector(t, TransformChannel::Position, to, duration, snapping));
}

Tween Tweens::LocalMove(Transform* t, glm::vec3 to, float duration, bool snapping) {
    if (!Check(t, "LocalMove")) return {};
    return Tween(StartVector(t, TransformChannel::LocalPosition, to, duration, snapping));
}

Tween Tweens::MoveAxis(Transform* t, Axis axis, float to, float duration, bool snapping) {
    if (!Check(t, "MoveAxis")) return {};
    return Tween(StartAxis(t, TransformChannel::Position, axis, to, duration, snapping));
}

Tween Tweens::LocalMoveAxis(Transform* t, Axis axis, float to, float duration, bool snapping) {
    if (!Check(t, "LocalMoveAxis")) return {};
    return Tween(StartAxis(t, TransformChannel::LocalPosition, axis, to, duration, snapping));
}

Tween Tweens::Jump(Transform* t, glm::vec3 to, float power, int jumps, float duration, bool snapping) {
    if (!Check(t, "Jump")) return {};
    return Tween(Start(std::make_unique<JumpTween>(t, false, to, power, jumps, snapping), duration, t));
}

Tween Tweens::LocalJump(Transform* t, glm::vec3 to, float power, int jumps, float duration, bool snapping) {
    if (!Check(t, "LocalJump")) return {};
    return Tween(Start(std::make_unique<JumpTween>(t, true, to, power, jumps, snapping), duration, t));
}

// One factor for all three axes: 2 becomes (2, 2, 2). The null check is left to the vector
// overload.
Tween Tweens::Scale(Transform* t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

Tween Tweens::Scale(Transform* t, glm::vec3 to, float duration) {
    if (!Check(t, "Scale")) return {};
    return Tween(StartVector(t, TransformChannel::LocalScale, to, duration, false));
}

Tween Tweens::Rotate(Transform* t, glm::vec3 euler, float duration, RotateMode mode) {
    if (!Check(t, "Rotate")) return {};
    return Tween(Start(std::make_unique<RotateTween>(t, false, euler, mode), duration, t));
}

Tween Tweens::LocalRotate(Transform* t, glm::vec3 euler, float duration, RotateMode mode) {
    if (!Check(t, "LocalRotate")) return {};
    return Tween(Start(std::make_unique<RotateTween>(t, true, euler, mode), duration, t));
}

// Works on the local position, despite the plain name, so the punch is relative to the parent.
Tween Tweens::PunchPosition(Transform* t, glm::vec3 punch, float duration, int vibrato, float elasticity,
                            bool snapping) {
    if (!Check(t, "PunchPosition")) return {};
    auto body = std::make_unique<PunchTween>(t, TransformChannel::LocalPosition, punch, vibrato, elasticity,
                                             snapping);
    return Tween(Start(std::move(body), duration, t));
}

Tween Tweens::PunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    if (!Check(t, "PunchScale")) return {};
    auto body =
        std::make_unique<PunchTween>(t, TransformChannel::LocalScale, punch, vibrato, elasticity, false);
    return Tween(Start(std::move(body), duration, t));
}

Tween Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut, ShakeRandomness mode) {
    // The same strength on each axis; the vector overload does the null check and builds the body.
    return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut, mode);
}

Tween Tweens::ShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut, ShakeRandomness mode) {
    if (!Check(t, "ShakePosition")) return {};
    // Filled by position, so the order here has to follow ShakeSettings.
    ShakeSettings settings{strength, vibrato, randomness, snapping, fadeOut, mode};
    auto body = std::make_unique<ShakeTween>(t, TransformChannel::LocalPosition, settings);
    return Tween(Start(std::move(body), duration, t));
}

Tween Tweens::Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
    // Calling an empty std::function throws, and the body calls its accessors from Capture and
    // Apply, outside the try block that guards callbacks. So both are required up front, while the
    // target is passed on without a check.
    if (!get || !set) {
        Log::Error("[Tween] Float needs a getter and a setter");
        return {};
    }
    // Adapts a setter that takes its value by copy to the const reference form that ValueTween
    // declares.
    auto setter = [set = std::move(set)](const float& v) { set(v); };
    return Tween(
        Start(std::make_unique<ValueTween<float>>(std::move(get), setter, to, &MixFloat), duration, target));
}

Tween Tweens::Vector(Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                     glm::vec3 to, float duration) {
    if (!get || !set) {
        Log::Error("[Tween] Vector needs a getter and a setter");
        return {};
    }
    auto setter = [set = std::move(set)](const glm::vec3& v) { set(v); };
    return Tween(Start(std::make_unique<ValueTween<glm::vec3>>(std::move(get), setter, to, &MixVector),
                       duration, target));
}

Tween Tweens::ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                      float duration) {
    if (!get || !set) {
        Log::Error("[Tween] ColorTo needs a getter and a setter");
        return {};
    }
    auto setter = [set = std::move(set)](const Color& c) { set(c); };
    return Tween(
        Start(std::make_unique<ValueTween<Color>>(std::move(get), setter, to, &MixColor), duration, target));
}

Tween Tweens::Fade(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                   float duration) {
    // Float could not catch this: it would be given the lambdas below, which are never empty even
    // when the accessor inside them is.
    if (!get || !set) {
        Log::Error("[Tween] Fade needs a getter and a setter");
        return {};
    }
    auto getAlpha = [get] { return get().a; };
    // Reads the colour anew at each write and replaces its alpha, so a change to red, green or
    // blue made during the fade is kept. `get` is copied, not moved, because both lambdas need it.
    auto setAlpha = [get, set = std::move(set)](float a) { set(get().WithAlpha(a)); };
    return Float(target, getAlpha, setAlpha, alpha, duration);
}

Tween Tweens::Fill(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                   float duration) {
    // Wrapping an empty setter would hide it from Float's test, so the null is passed on for Float
    // to log and refuse. A missing getter reaches it unchanged.
    if (!set) return Float(target, std::move(get), nullptr, to, duration);
    // The setter clamp catches eases that overshoot; the clamp on `to` keeps the timing right.
    // With `to` 1.5 left as it is, a linear fill from 0 would be full after two thirds of the
    // duration and then stand still.
    auto clamped = [set = std::move(set)](float v) { set(std::clamp(v, 0.0f, 1.0f)); };
    return Float(target, std::move(get), clamped, std::clamp(to, 0.0f, 1.0f), duration);
}

// Skips Start, so no duration or target is given here. The runner steps it like any other tween
// from the next frame on.
Sequence Tweens::NewSequence() { return Sequence(TweenRunner::Add(std::make_unique<SequenceTween>())); }

int Tweens::Kill(Object* target, bool complete) { return TweenRunner::Kill(target, complete); }
int Tweens::Complete(Object* target) { return TweenRunner::Complete(target); }
bool Tweens::IsTweening(Object* target) { return TweenRunner::IsTweening(target); }
void Tweens::KillAll() { TweenRunner::KillAll(); }
size_t Tweens::RunningCount() { return TweenRunner::RunningCount(); }

} // namespace engine
