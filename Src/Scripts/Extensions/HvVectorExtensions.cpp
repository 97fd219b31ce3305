/*
 * Compares lengths and distances without square roots, and picks random points between two radii.
 * Distances reduce to the length of the difference, and both dimensions share the templates and
 * helpers below.
 */
#include "Src/Scripts/Extensions/HvVectorExtensions.h"

#include "engine/core/Random.h"

namespace {

// With v = (3, 4) and length 6, 25 is under 36 and the answer is 1. Squaring drops the sign, so a
// negative length compares like its positive.
int CompareSquares(float squared, float length) {
    float limit = length * length;
    if (squared > limit) return -1;
    if (squared < limit) return 1;
    return 0;
}

// A vector too short to have a usable direction gives zero instead of a division by almost
// nothing.
template <class V> V Normalised(const V& v) {
    float length = glm::length(v);
    return length <= 1e-5f ? V(0.0f) : v / length;
}

} // namespace

int HvVectorExtensions::CompareMagnitude(const engine::Vector2& v, float length) {
    return CompareSquares(glm::dot(v, v), length);
}

int HvVectorExtensions::CompareMagnitude(const engine::Vector3& v, float length) {
    return CompareSquares(glm::dot(v, v), length);
}

int HvVectorExtensions::CompareDistance(const engine::Vector2& a, const engine::Vector2& b, float distance) {
    return CompareMagnitude(a - b, distance);
}

int HvVectorExtensions::CompareDistance(const engine::Vector3& a, const engine::Vector3& b, float distance) {
    return CompareMagnitude(a - b, distance);
}

// Scales the random point into the width of the ring, then pushes it outwards by the inner radius
// along its own direction. For radii 2 and 5, a point at 0.5 from the centre lands at 3 * 0.5 + 2
// = 3.5.
engine::Vector2 HvVectorExtensions::GetPointBetweenCircle(float minRadius, float maxRadius) {
    engine::Vector2 p = engine::Random::InsideUnitCircle();
    return (maxRadius - minRadius) * p + minRadius * Normalised(p);
}

engine::Vector3 HvVectorExtensions::GetPointBetweenSphere(float minRadius, float maxRadius) {
    engine::Vector3 p = engine::Random::InsideUnitSphere();
    return (maxRadius - minRadius) * p + minRadius * Normalised(p);
}
