/*
 * Draws integers, floats and points from a single Mersenne Twister shared by all callers. Every
 * draw takes 32-bit outputs through Next, so an extra call anywhere shifts all later results of a
 * seeded run. Integer ranges go through Below; floats and points go through Unit.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {

std::mt19937& Generator() {
    // Seeded from the system on first use, so runs differ unless Seed is called.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

std::uint32_t Next() { return static_cast<std::uint32_t>(Generator()()); }

// Uniform in [0, span) without modulo bias: multiply-shift, rejecting the short last band.
std::uint32_t Below(std::uint32_t span) {
    // The high word is the result: span 6 with a draw of 2^31 gives 3 * 2^32, hence 3.
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // Unsigned wrap makes this 2^32 % span, which is 4 for span 6, so low words 0 to 3 are
        // redrawn. The costly remainder is needed only when low is below span.
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

// The divisor is the largest output, not 2^32, so 1.0 can be reached.
double Unit() { return Next() / 4294967295.0; }

// Uniform in [-1, 1].
float Signed() { return static_cast<float>(Unit() * 2.0 - 1.0); }

} // namespace

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The difference can exceed the int range, but it always fits 32 unsigned bits.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Range(float min, float max) {
    float lo = std::min(min, max);
    float hi = std::max(min, max);
    // In double, so that the span of two large floats cannot overflow.
    auto v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * Unit());
    return v < lo ? lo : (v > hi ? hi : v);
}

float Random::Value() { return static_cast<float>(Unit()); }

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Signed(), Signed());
        // Corner points are redrawn, not scaled inwards, to keep the density even; about 79% of
        // tries pass, so the number of draws varies.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Signed(), Signed(), Signed());
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    // Uniform height and longitude give a uniform point on the sphere (Archimedes).
    float z = Signed();
    float phi = static_cast<float>(Unit()) * 2.0f * Math::Pi;
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::normalize(Vector3(ring * std::cos(phi), ring * std::sin(phi), z));
}

} // namespace engine
