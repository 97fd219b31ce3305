#pragma once
// Vector component picks, length and distance comparisons, random points in a ring.
#include "engine/core/Math.h"

class HvVectorExtensions {
public:
    HvVectorExtensions() = delete;

    static engine::Vector3 NoX(const engine::Vector3& v) { return {0.0f, v.y, v.z}; }
    static engine::Vector3 NoY(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
    static engine::Vector3 NoZ(const engine::Vector3& v) { return {v.x, v.y, 0.0f}; }
    static engine::Vector3 Right(const engine::Vector3& v) { return {v.x, 0.0f, 0.0f}; }
    static engine::Vector3 Up(const engine::Vector3& v) { return {0.0f, v.y, 0.0f}; }
    static engine::Vector3 Forward(const engine::Vector3& v) { return {0.0f, 0.0f, v.z}; }

    // -1 longer (farther) than `length`, 1 shorter (closer), 0 equal; compared on squares.
    static int CompareMagnitude(const engine::Vector2& v, float length);
    static int CompareMagnitude(const engine::Vector3& v, float length);
    static int CompareDistance(const engine::Vector2& a, const engine::Vector2& b, float distance);
    static int CompareDistance(const engine::Vector3& a, const engine::Vector3& b, float distance);

    // A random point between the two radii, from the engine's generator.
    static engine::Vector2 GetPointBetweenCircle(float minRadius, float maxRadius);
    static engine::Vector3 GetPointBetweenSphere(float minRadius, float maxRadius);
};
