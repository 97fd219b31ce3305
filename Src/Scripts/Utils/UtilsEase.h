/*
 * Stateless easing curves that each take 0 to 0 and 1 to 1; the input is not clamped, so callers
 * keep it in range.
 */
#pragma once
// Easing polynomials over t in [0, 1]; the in-out forms switch branch at t = 0.5.
namespace Holvane {

class UtilsEase {
public:
    UtilsEase() = delete;

    static float InQuad(float t) { return t * t; }
    static float OutQuad(float t) { return t * (2.0f - t); }
    // Both branches meet at 0.5; 0.25 gives 0.125 and 0.75 gives 0.875.
    static float InOutQuad(float t) { return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f; }
    static float InCubic(float t) { return t * t * t; }
    static float OutCubic(float t) {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    static float InOutCubic(float t) {
        // The second branch equals 4(t - 1)^3 + 1, so 0.75 gives 0.9375.
        return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
    }
    static float InQuart(float t) { return t * t * t * t; }
    static float OutQuart(float t) {
        float u = t - 1.0f;
        // An even power of u is positive, so it is subtracted from 1; the odd powers are negative
        // and are added.
        return 1.0f - u * u * u * u;
    }
    static float InOutQuart(float t) {
        float u = t - 1.0f;
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    }
    static float InQuint(float t) { return t * t * t * t * t; }
    static float OutQuint(float t) {
        float u = t - 1.0f;
        return 1.0f + u * u * u * u * u;
    }
    static float InOutQuint(float t) {
        float u = t - 1.0f;
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f + 16.0f * u * u * u * u * u;
    }
};

} // namespace Holvane
