/*
 * Runs the cannon and its bombs, the spike ball, the Rotate and Translate movers and the water in
 * a game scene. PropsFixture supplies the calls that place props, start play, advance time and
 * count sounds; WaterFixture adds a pool and starts play in its SetUp. Time moves when a test
 * steps it, so the waits put each check just before or after a deadline. Outcomes are read from
 * positions, sound counts and Ref handles that turn false when their object goes.
 */
#include "PropsFixture.h"

#include "Src/Scripts/Cannon.h"
#include "Src/Scripts/CannonBomb.h"
#include "Src/Scripts/ObstacleSpikeBall.h"
#include "Src/Scripts/Rotate.h"
#include "Src/Scripts/Translate.h"
#include "Src/Scripts/Water.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

using namespace Holvane;
using namespace props_test;

namespace {

// Searches the map afresh on each call, inactive bombs included. The pointers don't keep a bomb
// alive, so the tests call this again after time has passed instead of reusing an old list.
std::vector<CannonBomb*> Bombs(Game* game) {
    std::vector<CannonBomb*> out;
    for (auto* b : game->map()->GetGameObject()->GetComponentsInChildren<CannonBomb>(true))
        out.push_back(b);
    return out;
}

TEST_F(PropsFixture, ACannonWaitsItsDelayThenFiresFiveBombsThatLandAroundTheTarget) {
    // A fixed seed makes the random choices repeat from run to run.
    engine::Random::Seed(7);
    Play();
    auto* cannon = Place("Props/Cannon", YARD)->GetComponent<Cannon>();
    const glm::vec3 target = cannon->shootTarget->Position();
    const glm::vec3 facing = cannon->body->GetTransform()->Forward();
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << "turns about the vertical axis only";
    // A dot product above 0.999 means the cannon faces the target to within about 2.6 degrees.
    EXPECT_GT(glm::dot(facing, glm::normalize(target - YARD)), 0.999f);

    Seconds(2.9);
    // At 2.9 seconds this call comes too early and is refused: no bomb exists at 3.0, and by 3.1
    // CanShoot is true.
    cannon->Shoot();
    Seconds(0.1);
    EXPECT_TRUE(Bombs(game).empty()) << "no salvo before shootDelay";
    Seconds(0.1);
    ASSERT_TRUE(cannon->CanShoot());
    cannon->Shoot();
    cannon->Shoot(); // the cool-down has started again
    // The salvo is staggered: one bomb is out after 0.03 seconds and five after 0.33. Had the
    // second Shoot counted, there would be more than five.
    Seconds(0.03);
    EXPECT_EQ(Bombs(game).size(), 1u);
    Seconds(0.3);
    auto bombs = Bombs(game);
    ASSERT_EQ(bombs.size(), 5u);
    Seconds(1.0);
    for (CannonBomb* b : Bombs(game)) {
        EXPECT_TRUE(b->HasExploded());
        const glm::vec3 p = b->GetTransform()->Position();
        EXPECT_NEAR(p.y, target.y, 1e-3f);
        // The spread is a distance on the ground plane, so height is left out; the extra 1e-3
        // takes up rounding at the rim.
        EXPECT_LE(glm::length(glm::vec2(p.x - target.x, p.z - target.z)), Cannon::SPREAD + 1e-3f);
    }
    EXPECT_EQ(Plays("Explosion"), 5);
    EXPECT_FLOAT_EQ(h.Audio().Plays().back().volume, 0.5f);
    Seconds(1.2);
    EXPECT_TRUE(Bombs(game).empty()) << "each bomb goes a second after its blast";
}

TEST_F(PropsFixture, ABombsArcRisesWithAHigherTargetAndItsBlastEndsEnemies) {
    Play();
    // Throws a bomb from a fixed point and steps until it explodes, returning the greatest height
    // seen. The height is read before each step, so the starting point counts, and the handle ends
    // the loop if the bomb goes first.
    auto peak = [&](glm::vec3 to) {
        auto* bomb = Place("Props/CannonBomb", YARD + glm::vec3(-6, 1, -6))->GetComponent<CannonBomb>();
        engine::Ref<CannonBomb> ref(bomb);
        bomb->SetTarget(to);
        float top = -100;
        while (ref && !ref->HasExploded()) {
            top = std::max(top, ref->GetTransform()->Position().y);
            h.Step();
        }
        return top;
    };
    const float level = peak(YARD + glm::vec3(-2, 1, -6));
    const float raised = peak(YARD + glm::vec3(-2, 3, -6));
    // Thrown from height 1 at a target of the same height, the bomb peaks 2 higher, at 3. Raising
    // the target by 2 must lift the peak by more than 1.5. The figures are absolute, which works
    // because YARD lies at height 0.
    EXPECT_NEAR(level, 1.0f + 2.0f, 0.1f);
    EXPECT_GT(raised, level + 1.5f);

    engine::Ref<Enemy> enemy(Spawn(YARD));
    Seconds(0.3);
    auto* bomb = Place("Props/CannonBomb", YARD + glm::vec3(3, 0.5f, 0))->GetComponent<CannonBomb>();
    // Aimed half a metre to the side of the enemy's spot, not at the spot itself.
    bomb->SetTarget(YARD + glm::vec3(0.5f, 0.2f, 0));
    Seconds(1.0);
    EXPECT_FALSE(enemy);
}

TEST_F(PropsFixture, ASpikeBallIsHeldUntilPlayStarts) {
    auto* ball = Place("Props/SpikeBall", YARD + glm::vec3(0, 3, 0));
    auto* rb = ball->GetComponent<engine::Rigidbody>();
    Seconds(1.0);
    EXPECT_TRUE(rb->IsKinematic());
    EXPECT_NEAR(ball->GetTransform()->Position().y, 3.0f, 1e-4f);
    Play();
    EXPECT_FALSE(rb->IsKinematic());
    // Nothing is stepped between Play and this check, so the drop from 3 to below 1 has to happen
    // in the time Play itself runs.
    EXPECT_LT(ball->GetTransform()->Position().y, 1.0f);
    game->SetState(States::Lose);
    EXPECT_FALSE(rb->IsKinematic()) << "never held again";
}

TEST_F(PropsFixture, RotateAddsAQuarterTurnAboutItsAxisEveryCycle) {
    // The axis has length 3, yet a cycle still turns 90 degrees, so its length doesn't scale the
    // turn. A speed of 0.5 means 0.5 seconds per cycle.
    engine::GameObject* o = PlaceText(R"({"components": [{"type": "Rotate",
        "fields": {"_direction": [0, 3, 0], "speed": 0.5}}]})",
                                      YARD);
    // An axis this close to zero gives no usable direction, and the object must stay unturned.
    engine::GameObject* still = PlaceText(R"({"components": [{"type": "Rotate",
        "fields": {"_direction": [0, 0.000001, 0], "speed": 0.5}}]})",
                                          YARD);
    h.Step();
    // Each call advances time before reading, so the checks fall at 0.5, 1.0 and 1.25 seconds: 90,
    // 180 and then 180 + 45 = 225 degrees. At 180 degrees a second, the tolerance of 4 allows for
    // a frame or so of offset.
    const auto yaw = [&](double after) {
        Seconds(after);
        return o->GetTransform()->Rotation();
    };
    EXPECT_LT(engine::Math::Angle(yaw(0.5), engine::Math::Euler(0, 90, 0)), 4.0f);
    EXPECT_LT(engine::Math::Angle(yaw(0.5), engine::Math::Euler(0, 180, 0)), 4.0f);
    EXPECT_LT(engine::Math::Angle(yaw(0.25), engine::Math::Euler(0, 225, 0)), 4.0f);
    EXPECT_LT(engine::Math::Angle(still->GetTransform()->Rotation(), engine::Math::Identity()), 1e-3f);
    engine::Object::Destroy(o);
    // Passes if time can run on after a turning object is destroyed; there is no value to compare.
    Seconds(0.1);
}

TEST_F(PropsFixture, TranslateSlidesToTheLocalPointAndBackToWhereItWasPlaced) {
    auto* parent = engine::GameObject::Create("Holder");
    parent->GetTransform()->SetPosition(YARD);
    engine::GameObject* o = PlaceText(R"({"components": [{"type": "Translate",
        "fields": {"direction": [0, 0, 5], "distance": 2, "speed": 1}}]})",
                                      YARD);
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    // Set before the first step, so this is the place the object returns to.
    o->GetTransform()->SetLocalPosition({3, 0, 0});
    Seconds(1.0 + 0.01);
    // Direction (0, 0, 5) is reduced to unit length and multiplied by distance 2, giving (0, 0,
    // 2). That is a point in the parent's space, not an offset from the start, which would give
    // (3, 0, 2).
    EXPECT_LT(glm::distance(o->GetTransform()->LocalPosition(), glm::vec3(0, 0, 2)), 0.05f);
    Seconds(1.0);
    EXPECT_LT(glm::distance(o->GetTransform()->LocalPosition(), glm::vec3(3, 0, 0)), 0.05f);
    Seconds(0.5);
    // A leg takes 1 second whatever its length, so 2.5 seconds is halfway through the third leg,
    // at the midpoint of (3, 0, 0) and (0, 0, 2).
    EXPECT_LT(glm::distance(o->GetTransform()->LocalPosition(), glm::vec3(1.5f, 0, 1)), 0.05f);
}

struct WaterFixture : PropsFixture {
    // High above the floor, so what falls through is not caught by the fall limit first.
    const glm::vec3 pool = YARD + glm::vec3(0, 10, 25);
    void SetUp() override {
        PropsFixture::SetUp();
        Play();
        Place("Props/Water", pool);
    }
    // Builds an enemy without its template, so that the tag and the Enemy component can be varied
    // separately. Enemy goes on last, when the body and collider are already there.
    Enemy* Bare(glm::vec3 at, bool tagged) {
        auto* o = engine::GameObject::Create("Faller");
        if (tagged) o->SetTag("Enemy");
        o->GetTransform()->SetPosition(at);
        o->AddComponent<engine::Rigidbody>();
        o->AddComponent<engine::CapsuleCollider>();
        return o->AddComponent<Enemy>();
    }
};

TEST_F(WaterFixture, AnEnemyFallingThroughSplashesOnEntryAndIsRemovedAfterLeaving) {
    engine::Ref<Enemy> e(Spawn(pool + glm::vec3(0, 1.5f, 0)));
    ASSERT_TRUE(e);
    double splashed = -1;
    // The limit of 200 steps ends the loop even if the enemy is never removed; the checks below
    // then fail instead of the test hanging.
    for (int i = 0; i < 200 && e; ++i) {
        h.Step();
        if (splashed < 0 && Plays("Splash") > 0) splashed = engine::Time::GameTimeD();
    }
    ASSERT_GE(splashed, 0.0);
    EXPECT_GE(engine::Time::GameTimeD() - splashed, Water::KILL_DELAY) << "removed only after it left";
    EXPECT_EQ(Plays("Splash"), 1);
    EXPECT_EQ(Plays("DeathMan"), 1);
    EXPECT_EQ(Plays("Punch"), 0) << "removed without the death sequence";
    EXPECT_FALSE(e);
    EXPECT_EQ(game->map()->GetGameObject()->FindChild("Splash") != nullptr, true);
}

TEST_F(WaterFixture, WhatDiesIsDecidedByTheEnemyComponentAndWhatSplashesByTheTag) {
    struct Case {
        const char* name;
        bool tagged, enemy;
        int splashes, deaths;
    };
    float x = -4.5f;
    // Each case has one of the two marks and lacks the other: the component alone brings a death
    // without a splash, the tag alone a splash without a death.
    for (Case c : {Case{"untagged enemy", false, true, 0, 1}, Case{"tagged prop", true, false, 1, 0}}) {
        SCOPED_TRACE(c.name);
        // Sound counts run on from case to case, so each case compares against its own starting
        // figures.
        const int splashes = Plays("Splash"), deaths = Plays("DeathMan");
        // x is raised before use, so the two fall at -1.5 and 1.5, well apart in the same pool.
        const glm::vec3 at = pool + glm::vec3(x += 3, 2, 0);
        engine::GameObject* o;
        if (c.enemy) {
            o = Bare(at, c.tagged)->GetGameObject();
        } else {
            o = engine::GameObject::Create("Barrel");
            o->SetTag("Enemy");
            o->GetTransform()->SetPosition(at);
            o->AddComponent<engine::Rigidbody>();
            o->AddComponent<engine::CapsuleCollider>();
        }
        engine::Ref<engine::GameObject> ref(o);
        Seconds(2.0);
        EXPECT_EQ(Plays("Splash") - splashes, c.splashes);
        EXPECT_EQ(Plays("DeathMan") - deaths, c.deaths);
        EXPECT_EQ(static_cast<bool>(ref), c.deaths == 0);
        if (ref) engine::Object::Destroy(ref.Get());
    }
}

TEST_F(WaterFixture, AnEnemyGoneBeforeTheDelayedKillIsLeftAlone) {
    engine::Ref<Enemy> e(Bare(pool + glm::vec3(0, 2, 0), true));
    // Waits for the splash, which shows that the enemy has entered the water, before it is
    // destroyed.
    for (int i = 0; i < 200 && Plays("Splash") == 0; ++i)
        h.Step();
    h.Step(10);
    engine::Object::Destroy(e->GetGameObject()); // leaves the trigger by going
    Seconds(1.0);
    EXPECT_EQ(Plays("DeathMan"), 0);
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
}

} // namespace
