/*
 * Checks the shared random source for repeatable sequences, correct bounds and a reasonable
 * spread. The generator is global state, so each test seeds it first and its draws are the same in
 * each run. Limits on the spread are therefore loose checks of the distribution, not a matter of
 * luck.
 */
#include "engine/core/Random.h"

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Mixes five kinds of draw, so a source that ignored the seed would break the replay. Callers must
// seed first.
std::vector<float> Draws() {
    std::vector<float> out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::InsideUnitSphere().x);
        out.push_back(Random::OnUnitSphere().y);
        out.push_back(Random::InsideUnitCircle().y);
    }
    return out;
}

} // namespace

TEST(Random, SeedReplaysTheSameSequence) {
    Random::Seed(1234);
    std::vector<float> first = Draws();
    Random::Seed(1234);
    EXPECT_EQ(Draws(), first);
    Random::Seed(1235);
    EXPECT_NE(Draws(), first);
}

TEST(Random, IntRangeExcludesMaxAndCoversTheRest) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The set shows that both -2 and 2 occur, so the lower bound is included and 3 is not.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 6), 5);
    // An empty or reversed range gives the first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // This range is wider than an int can count, so a width computed as int would overflow.
    for (int i = 0; i < 100; ++i)
        ASSERT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatRangeStaysWithinInclusiveBounds) {
    Random::Seed(8);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    struct Bounds {
        float min, max;
    };
    // Reversed bounds are accepted for floats. In the last pair max - min is 6e38, more than a
    // float can hold, so a plain subtraction would give infinity.
    const Bounds cases[] = {{0, 1}, {-3, -1}, {5, 2}, {-3e38f, 3e38f}};
    for (const Bounds& b : cases) {
        float lo = std::min(b.min, b.max), hi = std::max(b.min, b.max);
        float smallest = hi, largest = lo;
        for (int i = 0; i < 1000; ++i) {
            float v = Random::Range(b.min, b.max);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // Spread over the range, not stuck at one end.
        double span = static_cast<double>(hi) - lo;
        EXPECT_LT(smallest, lo + span * 0.05);
        EXPECT_GT(largest, hi - span * 0.05);
    }
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, CircleAndSphereSamplesHaveTheRightLengths) {
    Random::Seed(9);
    Vector3 sum(0);
    float longest = 0;
    for (int i = 0; i < 2000; ++i) {
        float circle = glm::length(Random::InsideUnitCircle());
        Vector3 inside = Random::InsideUnitSphere();
        Vector3 on = Random::OnUnitSphere();
        ASSERT_LE(circle, 1.0f);
        ASSERT_LE(glm::length(inside), 1.0f);
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        longest = std::max(longest, glm::length(inside));
        sum += on;
    }
    // Points must reach close to the surface, not gather around the centre.
    EXPECT_GT(longest, 0.95f);
    // Directions spread evenly cancel out, so a long average would show a preferred side.
    EXPECT_LT(glm::length(sum / 2000.0f), 0.1f);
}
