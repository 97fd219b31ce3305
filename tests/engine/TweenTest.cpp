/*
 * Checks easing curves and tweens by advancing a simulated clock in fixed frames and comparing
 * transforms, plain variables and callback counts with values worked out by hand. The ease tests
 * call the curve function directly. The fixture tests start a tween or sequence, step the harness,
 * then read the target. Expected values depend on the order of steps: each wait adds to the time
 * already run, so a check part way through a test reads the timeline at the sum of the waits
 * before it. Callbacks write to locals of the test, which is how completion order and silence
 * after a kill are observed.
 */
#include "engine/animation/tween/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Absolute tolerance for values that pass through interpolation. Checks on rotated vectors pass a
// wider one, since the trigonometry behind them adds rounding.
constexpr float kTol = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Frames of 1/16 s: exact in floating point, so times land on frame boundaries.
class TweenTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test gets its own harness. The argument is
    // the length of one frame in seconds.
    test::Harness h{1.0 / 16.0};
    // Turns seconds into whole frames: 0.375 gives 6 steps. A wait that is not a multiple of 1/16
    // is rounded, and one below 1/32 s runs no frame at all, so keep durations and waits on the
    // grid.
    void Seconds(double s) { h.Step(static_cast<int>(std::lround(s * 16.0))); }
    Transform* Make(const std::string& name = "t") { return GameObject::Create(name)->GetTransform(); }
};

} // namespace

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
    // Walks the enum by value, so an ease declared after InOutElastic is not covered until this
    // bound moves.
    for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
        SCOPED_TRACE(e);
        EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f);
        // Nearly continuous at both ends.
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 1e-4f), 0.0f, 0.01f);
        // A curve can hit 0 and 1 exactly through special cases for the end points and still jump
        // just beside them. Sampling 1e-4 inside each end catches that.
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 1.0f - 1e-4f), 1.0f, 0.01f);
    }
}

TEST(EaseTest, ShapesOfTheFamilies) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Values follow from the formulas: OutQuad at 0.5 is 1 - 0.5^2 = 0.75, InOutCubic at 0.75 is 1
    // - 4 * 0.25^3 = 0.9375, and OutSine at 1/3 is sin(30 degrees) = 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    EXPECT_EQ(Easing::Default, Ease::OutQuad);
}

TEST(EaseTest, BackOvershootsAndBounceStaysInsideAndLands) {
    // Each minimum is seeded high and each maximum low, so the first sample replaces them.
    float inMin = 1.0f, outMax = 0.0f, bounceMin = 1.0f, bounceMax = 0.0f;
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        inMin = std::min(inMin, Easing::Evaluate(Ease::InBack, t));
        outMax = std::max(outMax, Easing::Evaluate(Ease::OutBack, t));
        float b = Easing::Evaluate(Ease::OutBounce, t);
        bounceMin = std::min(bounceMin, b);
        bounceMax = std::max(bounceMax, b);
    }
    EXPECT_LT(inMin, -0.05f); // pulls back before it goes
    EXPECT_GT(outMax, 1.05f); // overshoots before it settles
    EXPECT_GE(bounceMin, 0.0f);
    EXPECT_LE(bounceMax, 1.0f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutBounce, 1.0f), 1.0f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, 0.99f), 1.0f, 0.01f);
}

TEST_F(TweenTest, TransformTweensReachTheirEndAndCompleteOnce) {
    // One row per kind of tween: how to start it, which property to read back, and what that
    // property must be at 0.5 s and at 1 s.
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> make;
        std::function<glm::vec3(Transform*)> read;
        glm::vec3 half; // at half time, linear
        glm::vec3 end;
    };
    const Case cases[] = {
        {"move",
         [](Transform* t) {
             return Tweens::Move(t, {4, 0, 0}, 1);
         },
         [](Transform* t) { return t->Position(); },
         {2, 0.5f, 0},
         {4, 0, 0}},
        {"local move",
         [](Transform* t) {
             return Tweens::LocalMove(t, {0, 0, 2}, 1);
         },
         [](Transform* t) { return t->LocalPosition(); },
         {0, 0.5f, 1},
         {0, 0, 2}},
        {"one axis",
         [](Transform* t) { return Tweens::LocalMoveAxis(t, Axis::Z, -2, 1); },
         [](Transform* t) { return t->LocalPosition(); },
         {0, 1, -1},
         {0, 1, -2}},
        {"world axis",
         [](Transform* t) { return Tweens::MoveAxis(t, Axis::X, 10, 1); },
         [](Transform* t) { return t->Position(); },
         {5, 1, 0},
         {10, 1, 0}},
        {"uniform scale",
         [](Transform* t) { return Tweens::Scale(t, 3.0f, 1); },
         [](Transform* t) { return t->LocalScale(); },
         {2, 2, 2},
         {3, 3, 3}},
        {"vector scale",
         [](Transform* t) { return Tweens::Scale(t, glm::vec3(0, 1, 2), 1); },
         [](Transform* t) { return t->LocalScale(); },
         {0.5f, 1, 1.5f},
         {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Make();
        // The start height of 1 shows which axes a tween touches. A full move to y = 0 passes 0.5
        // at half time, while the single-axis moves must leave y at 1.
        t->SetPosition({0, 1, 0});
        int completions = 0;
        Tween tween = c.make(t).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Seconds(0.5);
        ExpectNear(c.read(t), c.half);
        Seconds(0.5);
        ExpectNear(c.read(t), c.end);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
        // Runs on past the end to show that a finished tween does not report its completion a
        // second time.
        Seconds(0.5);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, LocalMoveIsInTheParentsSpace) {
    Transform* parent = Make("parent");
    parent->SetPosition({10, 0, 0});
    // The child is given no position of its own, so the target (0, 0, 1) is an offset from the
    // parent and ends at (10, 0, 1) in the world.
    Transform* child = GameObject::Create("child", parent->GetGameObject())->GetTransform();
    Tweens::LocalMove(child, {0, 0, 1}, 0.5f);
    Seconds(0.5);
    ExpectNear(child->Position(), {10, 0, 1});
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Transform* t = Make();
    Tweens::MoveAxis(t, Axis::X, 1, 1);
    // With no ease set, half time must give 1 - 0.5^2 = 0.75, where a linear move would give 0.5.
    Seconds(0.5);
    EXPECT_NEAR(t->Position().x, 0.75f, kTol);
}

TEST_F(TweenTest, JumpPeaksAtHalfTimeAndLandsOnItsTarget) {
    Transform* t = Make();
    int landed = 0;
    // No ease is set, yet the peak is expected at half time. If the default OutQuad also drove a
    // symmetric height arc, the top would come at about 0.29 s.
    Tweens::Jump(t, {4, 0, 0}, 2.0f, 1, 1.0f).OnComplete([&] { ++landed; });
    float peak = 0.0f;
    double peakAt = 0.0;
    for (int i = 1; i <= 16; ++i) {
        h.Step();
        // The strict comparison keeps the first frame that reaches the peak. Frame 8 gives 8 / 16
        // = 0.5 s.
        if (t->Position().y > peak) {
            peak = t->Position().y;
            peakAt = i / 16.0;
        }
    }
    EXPECT_NEAR(peak, 2.0f, kTol);
    EXPECT_DOUBLE_EQ(peakAt, 0.5);
    ExpectNear(t->Position(), {4, 0, 0});
    EXPECT_EQ(landed, 1);

    // Two hops: each reaches the full height at its own middle and touches down between.
    Transform* local = Make("local");
    // Two hops in one second last 0.5 s each, so the tops are at 0.25 s and 0.75 s with the ground
    // at 0.5 s. The target equals the start, which leaves only the height to observe.
    Tweens::LocalJump(local, {0, 0, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Seconds(0.25);
    EXPECT_NEAR(local->LocalPosition().y, 1.0f, kTol);
    Seconds(0.25);
    EXPECT_NEAR(local->LocalPosition().y, 0.0f, kTol);
    Seconds(0.25);
    EXPECT_NEAR(local->LocalPosition().y, 1.0f, kTol);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        float at1_25; // x after 1.25 cycles of a linear 0 -> 4 move
        float at2;    // after two cycles
    };
    // A quarter into the second cycle the linear move has covered 4 * 0.25 = 1. Restart counts it
    // from 0, Yoyo takes it back from 4 to give 3, and Incremental adds it to the 4 already gained
    // to give 5.
    const Case cases[] = {
        {LoopType::Restart, 1.0f, 4.0f},
        {LoopType::Yoyo, 3.0f, 0.0f},
        {LoopType::Incremental, 5.0f, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform* t = Make();
        int completions = 0;
        Tweens::MoveAxis(t, Axis::X, 4, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] {
            ++completions;
        });
        Seconds(1.25);
        EXPECT_NEAR(t->Position().x, c.at1_25, kTol);
        // Completion belongs to the whole tween, not to a cycle: the first cycle has ended by now
        // and nothing may have been called.
        EXPECT_EQ(completions, 0);
        Seconds(0.75);
        EXPECT_NEAR(t->Position().x, c.at2, kTol);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndYoyoMirrorsTheEase) {
    Transform* t = Make();
    Tween tween = Tweens::MoveAxis(t, Axis::X, 1, 1).SetEase(Ease::InQuad).SetLoops(-1, LoopType::Yoyo);
    Seconds(0.5);
    EXPECT_NEAR(t->Position().x, 0.25f, kTol);
    // Total time is 1.5 s. Reading InQuad backwards gives 0.5^2 = 0.25, whereas easing the return
    // trip afresh would give 1 - 0.25 = 0.75.
    Seconds(1.0); // half way back: the ease read backwards
    EXPECT_NEAR(t->Position().x, 0.25f, kTol);
    Seconds(20.0);
    EXPECT_TRUE(tween.IsActive());
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DelayedTweenTakesItsStartWhenTheDelayEnds) {
    Transform* t = Make();
    Tweens::MoveAxis(t, Axis::X, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(t->Position().x, 0.0f);
    // Moves the target during the delay. At 1 s in total the tween has run for 0.5 s, half way
    // from 6 to 10, which is 8. A start value taken at creation would give 5 instead.
    t->SetPosition({6, 0, 0});
    Seconds(0.25 + 0.5);
    EXPECT_NEAR(t->Position().x, 8.0f, kTol);
}

TEST_F(TweenTest, SequencePlacesItsTweensOnOneTimeline) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    std::vector<std::string> log;
    // Stamps each event with the game time at which it fired, so the log checks both order and
    // moment. std::to_string prints six decimals, hence the form of the expected strings.
    auto at = [&](const std::string& what) { log.push_back(what + "@" + std::to_string(Time::GameTime())); };
    Sequence s = Tweens::NewSequence();
    // Timeline: the first move fills 0 to 1, the interval 1 to 1.5 and the second move 1.5 to 2.5.
    // Join starts b together with the second move, so it ends at 2. InsertCallback takes an
    // absolute time and does not lengthen the sequence.
    s.Append(Tweens::MoveAxis(a, Axis::X, 1, 1).SetEase(Ease::Linear).OnComplete([&] { at("a"); }))
        .AppendInterval(0.5f)
        .Append(Tweens::MoveAxis(a, Axis::X, 3, 1).SetEase(Ease::Linear).OnComplete([&] { at("a2"); }))
        .Join(Tweens::MoveAxis(b, Axis::Y, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { at("b"); }))
        .InsertCallback(0.25f, [&] { at("cb"); });
    s.OnComplete([&] { at("seq"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Seconds(1.25);
    // The second move takes its start where the first one ended, after the interval.
    EXPECT_NEAR(a->Position().x, 1.0f, kTol);
    EXPECT_FLOAT_EQ(b->Position().y, 0.0f);
    Seconds(0.75);
    // At 2 s the second move is half done: 1 + (3 - 1) * 0.5 = 2.
    EXPECT_NEAR(a->Position().x, 2.0f, kTol);
    EXPECT_NEAR(b->Position().y, 1.0f, kTol);
    Seconds(1.0);
    // Two entries share 2.5 s, and their order matters: the last tween completes before the
    // sequence that holds it.
    EXPECT_EQ(log, (std::vector<std::string>{"cb@0.250000", "a@1.000000", "b@2.000000", "a2@2.500000",
                                             "seq@2.500000"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, RestartingSequenceReplaysFromItsStartValues) {
    Transform* t = Make();
    t->SetLocalPosition({1, 0, 0});
    int ends = 0;
    // Seeded with a value no move passes through, so a callback that did not run cannot look like
    // an arrival at the origin.
    glm::vec3 endedAt{-1.0f};
    Sequence s = Tweens::NewSequence();
    // The delay is part of the cycle, which makes it 0.5 + 1 + 1 = 2.5 s long.
    s.Append(Tweens::LocalMove(t, {5, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f))
        .Append(Tweens::LocalMove(t, {0, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] {
            ++ends;
            // The end position has to be captured here, because by the time the frame is over the
            // restart has already put the transform back at its start.
            endedAt = t->LocalPosition();
        }));
    s.SetLoops(-1, LoopType::Restart);
    Seconds(0.5);
    ExpectNear(t->LocalPosition(), {1, 0, 0});
    Seconds(1.0);
    ExpectNear(t->LocalPosition(), {5, 0, 0});
    Seconds(1.0);
    EXPECT_EQ(ends, 1);
    ExpectNear(endedAt, {0, 0, 0});
    // The next cycle begins in the same frame: back at the first move's start.
    ExpectNear(t->LocalPosition(), {1, 0, 0});
    // At 2.75 s the second cycle is still inside the first move's delay, so the target holds its
    // start value.
    Seconds(0.25);
    ExpectNear(t->LocalPosition(), {1, 0, 0});
    Seconds(0.75);
    // At 3.5 s the replayed move is half done: 1 + (5 - 1) * 0.5 = 3. Starting from the origin,
    // where the previous cycle ended, would give 2.5.
    ExpectNear(t->LocalPosition(), {3, 0, 0});
    Seconds(1.5);
    EXPECT_EQ(ends, 2);
    s.Kill();
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillCompleteAndQueriesByTarget) {
    Transform* t = Make();
    Transform* other = Make("other");
    int calls = 0;
    // Updates and completion raise the same counter, so one unchanged number later proves that
    // neither was called.
    Tweens::MoveAxis(t, Axis::X, 4, 1).SetEase(Ease::Linear).OnUpdate([&] { ++calls; }).OnComplete([&] {
        ++calls;
    });
    Tweens::Scale(t, 2.0f, 1).SetDelay(5.0f);
    Tween untouched = Tweens::MoveAxis(other, Axis::X, 1, 1);
    Seconds(0.5);
    EXPECT_TRUE(Tweens::IsTweening(t));
    int before = calls;

    // Kill without completing: the value stays and nothing is called.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(untouched.IsActive());
    Seconds(1.0);
    EXPECT_NEAR(t->Position().x, 2.0f, kTol);
    EXPECT_EQ(calls, before);

    // Complete jumps to the end, also from inside a delay, and calls the completion.
    bool done = false;
    Tweens::MoveAxis(t, Axis::Y, 3, 1).SetDelay(1.0f).OnComplete([&] { done = true; });
    EXPECT_EQ(Tweens::Complete(t), 1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(t->Position().y, 3.0f);

    // Kill with completing an endless loop stops it at the end of its cycle.
    Tweens::MoveAxis(t, Axis::Z, 1, 1).SetLoops(-1);
    // Stops in the middle of the third cycle, so z = 1 can come only from the completing kill.
    Seconds(2.5);
    Tweens::Kill(t, true);
    EXPECT_FLOAT_EQ(t->Position().z, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    GameObject* go = GameObject::Create("doomed");
    int updates = 0, completions = 0;
    Tween tween = Tweens::Scale(go->GetTransform(), 0.0f, 1).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completions;
    });
    Transform* other = Make("other");
    Sequence s = Tweens::NewSequence();
    // The sequence mixes a target that survives with one that is destroyed. It is destroyed while
    // the surviving target's move is running, and the sequence must still end as a whole.
    s.Append(Tweens::MoveAxis(other, Axis::X, 1, 0.5f)).Append(Tweens::Scale(go->GetTransform(), 2.0f, 1));
    s.OnComplete([&] { ++completions; });
    Seconds(0.25);
    // Destruction happens at the end of the frame; from the next frame on nothing runs.
    Object::Destroy(go);
    h.Step();
    // Read after the frame that carries out the destruction, since the tween may still update
    // during that frame.
    int before = updates;
    Seconds(2.0);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::RunningCount(), 0u);

    // An accessor tween dies with the object it is bound to.
    GameObject* holder = GameObject::Create("holder");
    float value = 0.0f;
    // The getter and setter work on a local variable. The holder does not supply the value, it
    // only ties the tween to an object's lifetime.
    Tween f = Tweens::Float(
        holder, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    Seconds(0.5);
    Object::DestroyImmediate(holder);
    float frozen = value;
    Seconds(1.0);
    EXPECT_FLOAT_EQ(value, frozen);
    EXPECT_FALSE(f.IsActive());
}

TEST_F(TweenTest, GameTimeTweensStandStillAtTimeScaleZeroRealTimeOnesDoNot) {
    Transform* game = Make("game");
    Transform* real = Make("real");
    Tweens::MoveAxis(game, Axis::X, 1, 1).SetEase(Ease::Linear);
    Tweens::MoveAxis(real, Axis::X, 1, 1).SetEase(Ease::Linear).SetRealTime();
    Seconds(0.25);
    Time::SetTimeScale(0.0f);
    Seconds(0.5);
    // The game-time tween keeps the 0.25 it had when the scale went to zero, while the real-time
    // one covers 0.25 + 0.5 = 0.75. Restoring the scale resumes the first from where it stood,
    // with no jump.
    EXPECT_NEAR(game->Position().x, 0.25f, kTol);
    EXPECT_NEAR(real->Position().x, 0.75f, kTol);
    Time::SetTimeScale(1.0f);
    Seconds(0.25);
    EXPECT_NEAR(game->Position().x, 0.5f, kTol);
}

TEST_F(TweenTest, PunchAndShakeComeBackToWhereTheyStarted) {
    Transform* t = Make();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 2, 0});
    float maxScale = 1.0f, minScale = 1.0f;
    Tweens::PunchScale(t, {-0.2f, 0, 0}, 0.5f, 10, 1.0f).SetEase(Ease::OutQuint);
    float maxOffset = 0.0f;
    Tweens::ShakePosition(t, 0.5f, glm::vec3(0.2f), 10, 90, false, true);
    // Eight frames of 1/16 s cover the full 0.5 s of both tweens, so the extremes are gathered
    // over the whole run and the checks below see the finished state.
    for (int i = 0; i < 8; ++i) {
        h.Step();
        maxScale = std::max(maxScale, t->LocalScale().x);
        minScale = std::min(minScale, t->LocalScale().x);
        maxOffset = std::max(maxOffset, glm::length(t->LocalPosition() - glm::vec3(0, 2, 0)));
    }
    ExpectNear(t->LocalScale(), {1, 1, 1});
    ExpectNear(t->LocalPosition(), {0, 2, 0});
    EXPECT_LT(minScale, 0.99f); // went towards the punch
    EXPECT_GT(maxScale, 1.01f); // and, with elasticity 1, past the start the other way
    EXPECT_GT(maxOffset, 0.01f);
    // The strength bounds the length of the offset, not each axis separately: 0.2 on all three
    // axes at once would have a length of about 0.35.
    EXPECT_LE(maxOffset, 0.2f + kTol);
    EXPECT_FLOAT_EQ(t->LocalScale().y, 1.0f); // only the punched axis moves
}

TEST_F(TweenTest, OverlappingShakesEndAtTheBaseOnceTheLongerOneIsDone) {
    Transform* cam = Make("cam");
    const glm::vec3 base{0, 1, -3};
    cam->SetLocalPosition(base);
    Tweens::ShakePosition(cam, 0.5f, 0.5f, 10, 90, false, true).OnComplete([&] {
        cam->SetLocalPosition(base);
    });
    Seconds(0.125);
    // Starts while the first shake is displacing the camera, so the position it finds need not be
    // the base. Returning there would leave an offset, which is why both completions write the
    // base themselves.
    Tweens::ShakePosition(cam, 0.125f, 0.05f, 10, 90, false, true).OnComplete([&] {
        cam->SetLocalPosition(base);
    });
    Seconds(0.125);
    // At 0.25 s the short shake has ended and its callback has moved the camera, but the longer
    // shake must still be running.
    EXPECT_TRUE(Tweens::IsTweening(cam));
    Seconds(0.25);
    ExpectNear(cam->LocalPosition(), base);
    EXPECT_FALSE(Tweens::IsTweening(cam));
}

TEST_F(TweenTest, RotationModes) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 to;
        RotateMode mode;
        glm::vec3 halfForward; // forward at half time, linear
    };
    // Forward is +Z at zero yaw and turns to +X at 90 degrees. Half way, Fast stands at 0 where
    // the long way would face -Z, and Shortest treats 270 as -90 and so stands at -45 degrees.
    const Case cases[] = {
        // 350 -> 10 crosses 0 rather than turning the long way.
        {"fast", {0, 350, 0}, {0, 10, 0}, RotateMode::Fast, {0, 0, 1}},
        // Incremental adds the angles: a half turn over the tween.
        {"incremental", {0, 0, 0}, {0, 180, 0}, RotateMode::Incremental, {1, 0, 0}},
        {"shortest", {0, 0, 0}, {0, 270, 0}, RotateMode::Shortest, {-std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Make();
        t->SetLocalEulerAngles(c.start);
        Tweens::LocalRotate(t, c.to, 1, c.mode).SetEase(Ease::Linear);
        Seconds(0.5);
        ExpectNear(t->Forward(), c.halfForward, 1e-3f);
    }
}

TEST_F(TweenTest, IncrementalRotationLoopsKeepAddingAndStopWithTheirObject) {
    GameObject* go = GameObject::Create("spinner");
    Transform* t = go->GetTransform();
    Tweens::Rotate(t, {0, 180, 0}, 0.25f, RotateMode::Incremental)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Seconds(0.375); // one and a half cycles: 270 degrees
    ExpectNear(t->Forward(), {-1, 0, 0}, 1e-3f);
    // Two full cycles make 360 degrees, so the spinner faces +Z again.
    Seconds(0.125);
    ExpectNear(t->Forward(), {0, 0, 1}, 1e-3f);
    // From a placed rotation, a fast rotate to 90 turns a further 90 every cycle.
    Transform* placed = Make("placed");
    Tweens::LocalRotate(placed, {90, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    // Two cycles of 90 degrees about X add up to 180, which turns forward to -Z. A loop that
    // restarted would not get past 90.
    Seconds(2.0);
    ExpectNear(placed->Forward(), {0, 0, -1}, 1e-3f);
    Object::Destroy(go);
    Seconds(0.25);
    // The tween left is the endless one on the placed transform. The spinner's went with its
    // object, although it too had no end of its own.
    EXPECT_EQ(Tweens::RunningCount(), 1u);
}

TEST_F(TweenTest, FillStaysInRangeAndCallsUpdateEveryStep) {
    GameObject* image = GameObject::Create("image");
    float fill = 0.2f;
    int updates = 0;
    bool done = false;
    Tweens::Fill(
        image, [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1.0f)
        .SetEase(Ease::OutBack)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { done = true; });
    float highest = 0.0f;
    for (int i = 0; i < 16; ++i) {
        h.Step();
        highest = std::max(highest, fill);
    }
    // One update per frame, the completing frame included: 16 frames for a tween of one second.
    EXPECT_EQ(updates, 16);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(fill, 1.0f);
    EXPECT_LE(highest, 1.0f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Transform* t = Make();
    bool second = false;
    Tweens::MoveAxis(t, Axis::X, 1, 0.5f).OnComplete([&] {
        // Kills by target from inside the completion of a tween on that same target, then starts
        // another. The new tween must outlive the kill and finish 0.5 s later.
        Tweens::Kill(t);
        Tweens::MoveAxis(t, Axis::X, 0, 0.5f).OnComplete([&] { second = true; });
    });
    Seconds(0.5);
    EXPECT_TRUE(Tweens::IsTweening(t));
    Seconds(0.5);
    EXPECT_TRUE(second);
    EXPECT_NEAR(t->Position().x, 0.0f, kTol);
}

TEST_F(TweenTest, ResetDropsEveryTween) {
    Tween tween = Tweens::Scale(Make(), 2.0f, 1);
    h.Step();
    Runtime::Reset();
    // The handle outlives the reset and can still be asked for its state.
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST_F(TweenTest, ColourTweensGoThroughTheTargetsAccessors) {
    GameObject* image = GameObject::Create("image");
    Color colour{1, 0, 0, 1};
    auto get = [&] { return colour; };
    auto set = [&](Color c) { colour = c; };
    Tweens::ColorTo(image, get, set, Color{0, 0, 1, 0.5f}, 1).SetEase(Ease::Linear);
    Seconds(0.5);
    // Each channel is interpolated on its own: red 1 to 0, blue 0 to 1 and alpha 1 to 0.5, which
    // is 0.75 at half time.
    EXPECT_NEAR(colour.r, 0.5f, kTol);
    EXPECT_NEAR(colour.b, 0.5f, kTol);
    EXPECT_NEAR(colour.a, 0.75f, kTol);
    Seconds(0.5);
    EXPECT_EQ(colour, (Color{0, 0, 1, 0.5f}));

    // A fade keeps the colour that something else set while it runs.
    Tweens::Fade(image, get, set, 0.0f, 1).SetEase(Ease::Linear);
    Seconds(0.5);
    // Changes green behind the tween's back. The fade has to read the current colour and replace
    // just the alpha, because writing back a colour stored at its start would lose this.
    colour.g = 1.0f;
    Seconds(0.5);
    EXPECT_EQ(colour, (Color{0, 1, 1, 0}));
}
