/*
 * Computes the easing curves as pure functions of the curve and t. Evaluate settles both ends
 * first, so the formulas need not hit 0 and 1 exactly, and then picks the curve; the helpers
 * supply the bounce, elastic and power shapes. Some in-out curves are built by InOut from an
 * in-curve alone, the others are written out in closed form.
 */
#include "engine/animation/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual back overshoot: about 10 % beyond the end.
constexpr float kBack = 1.70158f;
// InOut halves its curve, and the overshoot with it. The larger constant deepens the dip to about
// 0.2, which the halving brings back to about 10 %.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    // The formula alone misses 0 by a sliver at the start. InOut calls this with its own argument,
    // past the end checks in Evaluate.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}

float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

// The in-out forms run the in-curve on the first half and its mirror on the second.
template <class In> float InOut(In in, float t) {
    // With a cube, t = 0.25 gives 0.5^3 / 2 = 0.0625 and t = 0.75 gives 1 - 0.0625 = 0.9375; the
    // halves meet at 0.5.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i)
        r *= t;
    return r;
}

} // namespace

float Easing::Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
    case Ease::InCubic:
        return Power(t, 3);
    case Ease::OutCubic:
        // t - 1 is negative here: an odd power keeps the sign and is added, an even one loses it
        // and is subtracted.
        return 1.0f + Power(t - 1.0f, 3);
    case Ease::InOutCubic:
        return InOut([](float x) { return Power(x, 3); }, t);
    case Ease::InQuart:
        return Power(t, 4);
    case Ease::OutQuart:
        return 1.0f - Power(t - 1.0f, 4);
    case Ease::InOutQuart:
        return InOut([](float x) { return Power(x, 4); }, t);
    case Ease::InQuint:
        return Power(t, 5);
    case Ease::OutQuint:
        return 1.0f + Power(t - 1.0f, 5);
    case Ease::InOutQuint:
        return InOut([](float x) { return Power(x, 5); }, t);
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return InOut([](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); }, t);
    case Ease::InBack:
        return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack:
        return InOut([](float x) { return x * x * ((kBackInOut + 1.0f) * x - kBackInOut); }, t);
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut([](float x) { return 1.0f - OutBounce(1.0f - x); }, t);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOut(InElastic, t);
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

} // namespace engine
