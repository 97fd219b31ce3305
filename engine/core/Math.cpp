/*
 * Builds and reads back rotations, and supplies scalar, angle, vector and matrix helpers on top of
 * glm. The functions keep no state between calls; the velocity SmoothDamp needs lives with the
 * caller. Clamped interpolations limit t and then hand over to their unclamped forms, and the
 * angle helpers go through DeltaAngle, which rests on Repeat. Degenerate input such as a zero axis
 * or a zero-length range mostly yields a fixed fallback, so callers must not read an identity or
 * zero result as proof of valid input.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Quaternion work that feeds angles back to the caller is done in double, so read-back and
// near-parallel cases do not pick up float noise.
glm::dquat Unit(const Quaternion& q) {
    glm::dquat d(q.w, q.x, q.y, q.z);
    double len = glm::length(d);
    // The negated comparison is also true for NaN, so a zero or non-finite quaternion reads as no
    // rotation.
    if (!(len > 0.0) || !std::isfinite(len)) return glm::dquat(1.0, 0.0, 0.0, 0.0);
    return d / len;
}

float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input: -30 stays -30 and is lifted to 330 below, while 725
    // becomes 5.
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    // Rounding to float can land on 360; 0 also normalises a negative zero.
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

Quaternion Normalized(const Quaternion& q) {
    float len = glm::length(q);
    return len > 0.0f && std::isfinite(len) ? q / len : Math::Identity();
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // For nearly equal inputs glm's slerp falls back to a linear mix, which is not exactly unit
    // length, so the result is normalised again.
    return Normalized(glm::slerp(a, b, t));
}

} // namespace

Quaternion Math::Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * Deg2Rad, Right());
    Quaternion qy = glm::angleAxis(y * Deg2Rad, Up());
    Quaternion qz = glm::angleAxis(z * Deg2Rad, Forward());
    // ToEuler takes its matrix entries from this very product, so changing the order here breaks
    // the round trip.
    return qy * qx * qz;
}

Quaternion Math::Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 Math::ToEuler(const Quaternion& rotation) {
    glm::dquat q = Unit(rotation);
    double w = q.w, x = q.x, y = q.y, z = q.z;
    // Entries of the rotation matrix R = Ry * Rx * Rz that isolate each angle.
    double sinX = 2.0 * (w * x - y * z);
    double m02 = 2.0 * (x * z + w * y);
    double m22 = 1.0 - 2.0 * (x * x + y * y);
    double m10 = 2.0 * (x * y + w * z);
    double m11 = 1.0 - 2.0 * (x * x + z * z);
    // The root is never negative, which keeps X between -90 and 90 before wrapping; an X of -30 is
    // then returned as 330. Using atan2 with it stays accurate near the ends, where asin loses
    // digits.
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double ax = std::atan2(sinX, cosX);
    double ay, az;
    if (cosX > 1e-6) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: Y and Z turn about the same axis, so all of it goes to Y.
        double m00 = 1.0 - 2.0 * (y * y + z * z);
        double m20 = 2.0 * (x * z - w * y);
        // At X = 90 only Y - Z can be recovered, so Euler(90, 50, 20) reads back as (90, 30, 0),
        // which is the same rotation.
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(ax * toDeg), WrapDegrees(ay * toDeg), WrapDegrees(az * toDeg)};
}

Quaternion Math::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalize(axis);
    // Normalize returns exactly zero for an axis too short to have a direction, so an exact
    // comparison is enough.
    if (n == Zero()) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Math::LookRotation(const Vector3& forward, const Vector3& up) {
    glm::dvec3 f(forward);
    double flen = glm::length(f);
    if (!(flen > Epsilon) || !std::isfinite(flen)) return Identity();
    f /= flen;

    constexpr double parallel = 1e-6;
    // Gives the unit right axis for one candidate up, or zero if that up has no length or is
    // nearly parallel to forward. Both inputs to the cross product are unit length, so rlen is the
    // sine of the angle between them. The zero result is what makes the caller try the next
    // candidate.
    auto rightFor = [&](const glm::dvec3& u) {
        double ulen = glm::length(u);
        if (!(ulen > 0.0)) return glm::dvec3(0.0);
        glm::dvec3 r = glm::cross(u / ulen, f);
        double rlen = glm::length(r);
        return rlen > parallel ? r / rlen : glm::dvec3(0.0);
    };
    glm::dvec3 right = rightFor(glm::dvec3(up));
    if (right == glm::dvec3(0.0)) right = rightFor(glm::dvec3(Up()));
    // Forward is vertical here: keep right on +X, so looking down has up along +Z.
    if (right == glm::dvec3(0.0)) right = rightFor(glm::cross(f, glm::dvec3(Right())));
    // Crossing in this order gives +Y for forward +Z and right +X; the reverse order would make
    // the matrix a reflection, which no quaternion can represent.
    glm::dvec3 trueUp = glm::cross(f, right);

    glm::dquat q = glm::quat_cast(glm::dmat3(right, trueUp, f));
    q = glm::normalize(q);
    return Quaternion(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                      static_cast<float>(q.z));
}

float Math::Angle(const Quaternion& a, const Quaternion& b) {
    glm::dquat r = glm::conjugate(Unit(a)) * Unit(b);
    // The vector part has the length of the half angle's sine, and w is its cosine. Taking |w|
    // treats q and -q as the same rotation, which keeps the result within 0 to 180.
    double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return static_cast<float>(2.0 * std::atan2(s, std::abs(r.w)) * toDeg);
}

Quaternion Math::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Returning here for a zero angle also protects the division below. With 90 degrees to go and
    // maxDegrees 30, the slerp fraction is 1/3.
    if (angle <= 0.0f || maxDegrees >= angle) return to;
    if (maxDegrees <= 0.0f) return from;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Math::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

float Math::Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}

int Math::Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

int Math::AddSaturated(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which
    // limit was passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

float Math::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Math::Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float Math::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Math::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Reversed bounds work too: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float Math::MoveTowards(float current, float target, float maxDelta) {
    float d = target - current;
    // Returning target itself avoids stepping past it or missing it by rounding. A negative
    // maxDelta does not pass this test and moves current away from target.
    if (std::abs(d) <= maxDelta) return target;
    return current + (d > 0.0f ? maxDelta : -maxDelta);
}

float Math::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                       float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    // Critically damped spring, integrated with a cubic fit of exp(-omega * dt).
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Speed is limited by shortening the offset the spring sees: maxSpeed 10 with smoothTime 0.5
    // allows at most 5 units. The default infinite maxSpeed leaves the offset as it is.
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float goal = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // The fit can step past the target; stop on it instead.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

bool Math::Approximately(float a, float b) {
    float scale = std::max(1.0f, std::max(std::abs(a), std::abs(b)));
    return std::abs(a - b) <= Epsilon * scale;
}

float Math::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // floor rounds towards minus infinity, so negative input wraps upwards: -30 with length 360
    // gives -30 + 360 = 330.
    float r = t - std::floor(t / length) * length;
    // Rounding can leave r on length or just outside the range, which would break the half-open
    // result callers index or compare with.
    if (r >= length || r < 0.0f) r = 0.0f;
    return r;
}

float Math::DeltaAngle(float current, float target) {
    // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the raw 340 exceeds 180 and becomes
    // -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float Math::MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    // Arrival returns target as passed, not current + d: going from 350 to 10, a maxDelta of 5
    // gives 355 but one of 30 gives 10, not 370.
    if (std::abs(d) <= maxDelta) return target;
    return current + (d > 0.0f ? maxDelta : -maxDelta);
}

float Math::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Vector3 Math::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector3 Math::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Math::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // The separate zero test matters for a negative maxDistance, which would otherwise reach the
    // division with dist at 0.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d * (maxDistance / dist);
}

Vector3 Math::Normalize(const Vector3& v) {
    float len = glm::length(v);
    if (!(len > Epsilon)) return Zero();
    return v / len;
}

float Math::Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }

float Math::Angle(const Vector3& from, const Vector3& to) {
    if (!(glm::length(from) > Epsilon) || !(glm::length(to) > Epsilon)) return 0.0f;
    // Both atan2 arguments scale with the product of the two lengths, so the inputs need no
    // normalising.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Rad2Deg;
}

float Math::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Math::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float n2 = glm::dot(planeNormal, planeNormal);
    // Dividing by the squared length lets the normal have any usable length; one too short to
    // define a plane leaves v unchanged. Epsilon is squared to match n2.
    if (!(n2 > Epsilon * Epsilon)) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / n2);
}

Matrix4 Math::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::translate(Matrix4(1.0f), position);
    // Scale acts on a point first, then rotation, then translation. A rotation that is not unit
    // length would otherwise add a scale of its own.
    m *= glm::mat4_cast(Normalized(rotation));
    return glm::scale(m, scale);
}

Matrix4 Math::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(fovYDegrees * Deg2Rad, aspect, nearPlane, farPlane);
}

Matrix4 Math::LookAtMatrix(const Vector3& eye, const Vector3& target, const Vector3& up) {
    return glm::lookAtLH(eye, target, up);
}

} // namespace engine
