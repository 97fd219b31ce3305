#pragma once
// The engine's one random generator. Main thread only: it is not locked.
// Results depend only on the seed (no standard-library distributions), so a seeded run
// replays the same way on every platform.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    Random() = delete;

    static void Seed(std::uint32_t seed);
    // In [min, max); min when max <= min.
    static int Range(int min, int max);
    // In [min, max], bounds included; the order of the bounds does not matter.
    static float Range(float min, float max);
    // In [0, 1], bounds included.
    static float Value();
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
};

} // namespace engine
