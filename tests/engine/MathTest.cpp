/*
 * Checks the Math helpers against values worked by hand, in a left-handed frame with +X right, +Y
 * up and +Z forward. Rotations are judged by what they do to an axis or by the angle between two
 * quaternions, because q and -q are the same rotation although their components differ. Tables of
 * cases are walked by loops, often with a trace or label that names the failing input. Exact
 * comparison appears where a helper should hand back a value unrounded, such as a target it has
 * reached or the fallback for zero input.
 */
#include "engine/core/Math.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Tests the length of the difference, so one tolerance bounds the three axes together. A NaN fails
// too, since it does not compare as less than anything.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

bool IsUnit(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::abs(glm::length(q) - 1.0f) < 1e-4f;
}

} // namespace

TEST(Math, EulerAxesAndOrderInTheLeftHandedFrame) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // For {90, 90, 0} the roll is 0, the pitch takes forward to down, and the yaw about up leaves
    // down alone. With the yaw first, forward would become right, and the pitch about X would
    // leave it there.
    const Case cases[] = {
        {{0, 90, 0}, Math::Forward(), Math::Right()},
        {{90, 0, 0}, Math::Forward(), Math::Down()},
        {{0, 0, 90}, Math::Right(), Math::Up()},
        // These tell the order apart: Z first, then X, then Y.
        {{90, 90, 0}, Math::Forward(), Math::Down()},
        {{0, 90, 90}, Math::Right(), Math::Up()},
        {{90, 0, 90}, Math::Right(), Math::Forward()},
        {{0, -90, 0}, Math::Forward(), Math::Left()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        ExpectNear(Math::Euler(c.euler) * c.input, c.expected);
    }
    ExpectNear(Math::AngleAxis(90, Math::Up()) * Math::Forward(), Math::Right());
}

TEST(Math, ToEulerReadsBackInZeroTo360AsTheSameRotation) {
    const Vector3 angles[] = {
        {0, 0, 0},      {10, 20, 30},    {-30, -45, -10}, {45, 180, 270}, {89.5f, 10, 20}, {-89.5f, 300, 5},
        {0, 359.9f, 0}, {30, 400, -725}, {90, 30, 40},    {-90, 30, 40},  {135, 10, 20},   {270, 0, 15},
    };
    for (const Vector3& e : angles) {
        SCOPED_TRACE(testing::Message() << "(" << e.x << ", " << e.y << ", " << e.z << ")");
        Quaternion q = Math::Euler(e);
        Vector3 back = Math::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compared as rotations, because the angles themselves may come back different: {135, 10,
        // 20} is the same rotation as {45, 190, 200}.
        EXPECT_LT(Math::Angle(Math::Euler(back), q), 0.01f);
        // The angles can be compared one by one only while the pitch is less than 90 from 0. At
        // exactly 90, yaw and roll turn about the same axis and only their combination is fixed.
        // DeltaAngle absorbs whole turns: {30, 400, -725} reads back as {30, 40, 355}.
        if (std::abs(Math::DeltaAngle(0, e.x)) < 90.0f) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(Math::DeltaAngle(back[i], e[i]), 0.0f, 1e-3f) << "axis " << i;
        }
    }
}

TEST(Math, LookRotationPointsForwardKeepsUpAndHandlesDegenerateInput) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},  {{1, 1, 1}, {0, 1, 0}},
        {{0, 0, -3}, {1, 1, 0}}, {{2, -1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Quaternion q = Math::LookRotation(c.forward, c.up);
        ExpectNear(q * Math::Forward(), glm::normalize(c.forward));
        // The given up need not be perpendicular to forward; the part along forward is removed.
        // For forward {1, 1, 1} and up {0, 1, 0} this leaves (-1/3, 2/3, -1/3) before normalising.
        ExpectNear(q * Math::Up(), glm::normalize(Math::ProjectOnPlane(c.up, c.forward)));
    }
    EXPECT_LT(Math::Angle(Math::LookRotation(Math::Right()), Math::Euler(0, 90, 0)), 1e-3f);
    // A zero forward has no direction to normalise, so the identity comes back.
    EXPECT_EQ(Math::LookRotation(Math::Zero()), Math::Identity());

    // Forward along up: still a rotation onto forward, with a right-handed basis kept on +X.
    const Vector3 parallel[][2] = {{{0, 5, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}}, {{2, 0, 0}, {-1, 0, 0}}};
    for (const auto& p : parallel) {
        Quaternion q = Math::LookRotation(p[0], p[1]);
        ASSERT_TRUE(IsUnit(q));
        ExpectNear(q * Math::Forward(), glm::normalize(p[0]));
    }
    // World up stands in for a parallel up; only a vertical forward tilts up onto +-Z.
    EXPECT_LT(Math::Angle(Math::LookRotation({1, 1, 0}, {-1, -1, 0}), Math::LookRotation({1, 1, 0})), 1e-3f);
    EXPECT_LT(Math::Angle(Math::LookRotation(Math::Down()), Math::Euler(90, 0, 0)), 1e-3f);
}

TEST(Math, QuaternionStepsTakeTheShortPathAndDoNotOvershoot) {
    Quaternion target = Math::Euler(0, 90, 0);
    EXPECT_NEAR(Math::Angle(Math::Identity(), target), 90.0f, 1e-3f);
    // Both signs describe one rotation; an angle taken from the plain dot product of -1 would read
    // 360.
    EXPECT_NEAR(Math::Angle(target, -target), 0.0f, 1e-3f);

    Quaternion step = Math::RotateTowards(Math::Identity(), target, 30);
    EXPECT_NEAR(Math::Angle(Math::Identity(), step), 30.0f, 1e-3f);
    EXPECT_NEAR(Math::Angle(step, target), 60.0f, 1e-3f);
    // The allowed 120 exceeds the 90 that are left, so the target itself is returned, exactly
    // enough for EXPECT_EQ.
    EXPECT_EQ(Math::RotateTowards(Math::Identity(), target, 120), target);

    EXPECT_LT(Math::Angle(Math::Slerp(Math::Identity(), target, 0.5f), Math::Euler(0, 45, 0)), 1e-3f);
    // A yaw of 270 is -90 the short way round, so halfway is -45 and not 135.
    EXPECT_LT(
        Math::Angle(Math::Slerp(Math::Identity(), Math::Euler(0, 270, 0), 0.5f), Math::Euler(0, -45, 0)),
        1e-3f);
    // The fraction is clamped to 1, so 2.0 stops at the target.
    EXPECT_LT(Math::Angle(Math::Slerp(Math::Identity(), target, 2.0f), target), 1e-3f);
}

TEST(Math, ScalarHelpers) {
    struct Case {
        const char* what;
        float actual, expected;
    };
    // Angle results are not wrapped: MoveTowardsAngle goes from 350 to 360, and LerpAngle gives
    // 350 + 0.5 * 40 = 370. On arrival the target is returned as passed, 5 and not 365. DeltaAngle
    // takes the shorter way, gives a half turn as +180, and reads 1090 as three turns plus 10.
    const Case cases[] = {
        {"Repeat negative", Math::Repeat(-30, 360), 330},
        {"Repeat exact length", Math::Repeat(720, 360), 0},
        {"Repeat zero length", Math::Repeat(5, 0), 0},
        {"DeltaAngle across 0", Math::DeltaAngle(350, 10), 20},
        {"DeltaAngle backwards", Math::DeltaAngle(10, 350), -20},
        {"DeltaAngle half turn", Math::DeltaAngle(0, 180), 180},
        {"DeltaAngle many turns", Math::DeltaAngle(0, 1090), 10},
        {"MoveTowardsAngle step", Math::MoveTowardsAngle(350, 20, 10), 360},
        {"MoveTowardsAngle arrives", Math::MoveTowardsAngle(350, 5, 30), 5},
        {"LerpAngle short way", Math::LerpAngle(350, 30, 0.5f), 370},
        {"MoveTowards step", Math::MoveTowards(0, 10, 3), 3},
        {"MoveTowards arrives", Math::MoveTowards(9, 10, 3), 10},
        {"MoveTowards down", Math::MoveTowards(0, -10, 4), -4},
        {"Lerp clamps", Math::Lerp(2, 4, 1.5f), 4},
        {"LerpUnclamped extends", Math::LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp", Math::InverseLerp(10, 20, 12.5f), 0.25f},
        {"InverseLerp clamps", Math::InverseLerp(10, 20, 30), 1},
        {"InverseLerp equal ends", Math::InverseLerp(3, 3, 3), 0},
        {"Clamp01", Math::Clamp01(-2), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;
    EXPECT_EQ(Math::Clamp(7, 0, 5), 5);
    // The tolerance grows with the size of the values: a gap of about 0.001 passes near 1000 and
    // fails next to 0.
    EXPECT_TRUE(Math::Approximately(1000.0f, 1000.001f));
    EXPECT_FALSE(Math::Approximately(0.0f, 0.001f));
}

TEST(Math, SmoothDampSettlesWithoutOvershootAndHonoursMaxSpeed) {
    // The caller owns the velocity, and SmoothDamp updates it on each call, so it has to live
    // across frames and belong to one smoothed value.
    float x = 0, velocity = 0;
    float previous = x;
    // 180 frames are 3 seconds, ten times the smoothing time of 0.3, which is enough to settle
    // within 0.01.
    for (int frame = 0; frame < 180; ++frame) {
        x = Math::SmoothDamp(x, 10, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_GE(x, previous);
        ASSERT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);

    float slow = 0, slowVelocity = 0;
    for (int frame = 0; frame < 60; ++frame)
        slow = Math::SmoothDamp(slow, 10, slowVelocity, 0.3f, 1.0f / 60, 2);
    // 60 frames make one second, so at a maximum speed of 2 the value cannot have passed 2; the
    // extra 1e-3 absorbs rounding.
    EXPECT_LE(slow, 2.0f + 1e-3f);
    // A frame of zero length leaves the value where it was, here 4.
    EXPECT_EQ(Math::SmoothDamp(4, 10, velocity, 0.3f, 0), 4);
}

TEST(Math, VectorHelpers) {
    EXPECT_EQ(Math::Normalize(Math::Zero()), Math::Zero());
    ExpectNear(Math::Normalize({0, 3, 4}), {0, 0.6f, 0.8f});
    EXPECT_NEAR(Math::Angle(Math::Forward(), Math::Right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(Math::Forward(), {0, 0, -2}), 180.0f, 1e-4f);
    // A zero vector has no direction, and the angle to it counts as 0.
    EXPECT_EQ(Math::Angle(Math::Zero(), Math::Right()), 0.0f);
    // Same sense as AngleAxis: turning forward to right about up is positive.
    EXPECT_NEAR(Math::SignedAngle(Math::Forward(), Math::Right(), Math::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Math::SignedAngle(Math::Forward(), Math::Left(), Math::Up()), -90.0f, 1e-4f);
    // The plane normal need not have unit length: (0, 5, 0) takes out just the y part. A zero
    // normal defines no plane, and the vector passes through unchanged.
    ExpectNear(Math::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3});
    ExpectNear(Math::ProjectOnPlane({1, 2, 3}, Math::Zero()), {1, 2, 3});
    ExpectNear(Math::MoveTowards(Math::Zero(), {0, 0, 10}, 4), {0, 0, 4});
    ExpectNear(Math::MoveTowards(Math::Zero(), {0, 0, 1}, 4), {0, 0, 1});
    EXPECT_NEAR(Math::Distance({1, 1, 1}, {1, 4, 5}), 5.0f, 1e-5f);
}

TEST(Math, MatricesFollowTheLeftHandedFrame) {
    Matrix4 trs = Math::TRS({1, 2, 3}, Math::Euler(0, 90, 0), {2, 2, 2});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), the yaw
    // takes it to (2, 0, 0), and the offset gives (3, 2, 3). The w of 1 is what lets the
    // translation count.
    ExpectNear(Vector3(trs * Vector4(0, 0, 1, 1)), {3, 2, 3});

    // The camera looks down +Z: the target lands straight ahead at positive view depth.
    Matrix4 view = Math::LookAtMatrix({0, 0, -5}, Math::Zero());
    ExpectNear(Vector3(view * Vector4(0, 0, 0, 1)), {0, 0, 5});
    ExpectNear(Vector3(view * Vector4(1, 0, 0, 1)), {1, 0, 5});

    Matrix4 projection = Math::Perspective(60, 1.5f, 0.5f, 100);
    Vector4 nearPoint = projection * Vector4(0, 0, 0.5f, 1);
    Vector4 farPoint = projection * Vector4(0, 0, 100, 1);
    // After the divide by w, depth runs from -1 at the near plane, 0.5, to 1 at the far plane,
    // 100.
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
}
