#pragma once
// Maths conventions over glm. The frame is left-handed: +X right, +Y up, +Z forward.
// Angles are in degrees; Euler angles apply Z, then X, then Y, and read back in [0, 360).
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

class Math {
public:
    Math() = delete;

    static constexpr float Pi = 3.14159265358979323846f;
    static constexpr float Deg2Rad = Pi / 180.0f;
    static constexpr float Rad2Deg = 180.0f / Pi;
    // Lengths at or below this count as zero; also the absolute tolerance of Approximately.
    static constexpr float Epsilon = 1e-5f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static Quaternion Identity() { return {1.0f, 0.0f, 0.0f, 0.0f}; }

    // Rotations.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees);
    // Each angle in [0, 360); at X = +-90 the Z part is folded into Y.
    static Vector3 ToEuler(const Quaternion& q);
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Forward (+Z) onto `forward`, up as close to `up` as it can be. A zero forward gives the
    // identity; a forward parallel to `up` falls back to world up, then to world forward/back.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Shortest path, at most maxDegrees; never overshoots.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // Shortest path; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

    // Scalars.
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    // a + b held within the int range: counters read from storage may already sit at a limit.
    static int AddSaturated(int a, int b);
    static float Clamp01(float value);
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    static float MoveTowards(float current, float target, float maxDelta);
    // Critically damped follow; velocity is carried between calls by the caller.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    // |a - b| within Epsilon, scaled up by the larger magnitude when that exceeds 1.
    static bool Approximately(float a, float b);
    // t wrapped into [0, length); 0 when length <= 0.
    static float Repeat(float t, float length);
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Along the shortest way round; the result is not wrapped.
    static float LerpAngle(float a, float b, float t);

    // Vectors.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
    // Zero in, zero out, instead of NaNs.
    static Vector3 Normalize(const Vector3& v);
    static float Distance(const Vector3& a, const Vector3& b);
    // Unsigned, in [0, 180]; 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Positive when turning from `from` to `to` is a positive AngleAxis turn about `axis`.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);

    // Matrices for transforms and the renderer.
    static Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // Left-handed, clip depth -1..1.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4 LookAtMatrix(const Vector3& eye, const Vector3& target, const Vector3& up = Up());
};

} // namespace engine
