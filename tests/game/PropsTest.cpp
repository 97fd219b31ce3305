/*
 * Runs the buttons, trap, platform, falling block and fire inside the live game scene and checks
 * what they do as simulated time is stepped. A test places a prop on the distant floor, drives it
 * through an enemy's body or by calling its methods, steps some time and then reads counters,
 * local positions and the log. Button tests need Play before a press counts, while the platform,
 * falling block and fire also answer direct calls without it. Play itself steps 2.2 s, so whatever
 * was placed before it has already run that long.
 */
#include "PropsFixture.h"

#include "Src/Scripts/Activables/Activator.h"
#include "Src/Scripts/Activables/FallingObject.h"
#include "Src/Scripts/Activables/FireEmitter.h"
#include "Src/Scripts/Activables/MovingObject.h"
#include "Src/Scripts/Activables/Trap.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <vector>

using namespace Holvane;
using namespace props_test;

namespace {

// Tolerance for values that have come to rest; checks made in mid-movement use wider bounds such
// as 0.05.
constexpr float EPS = 1e-3f;

TEST(PropTemplates, EachLoadsWithoutErrors) {
    // The names are relative to Props/, so "Fx/Dust" loads "Props/Fx/Dust".
    for (const char* name :
         {"PressurePlate", "MovingPlatform", "FallingBlock", "Fire",          "Trap",      "BreakableCrate",
          "BrokenCrate",   "BreakableWall",  "LooseWall",    "Tnt",           "BrokenTnt", "Turret",
          "TurretBullet",  "TurretBlast",    "Cannon",       "CannonBomb",    "SpikeBall", "Water",
          "Spinner",       "Slider",         "Fx/Dust",      "Fx/Distortion", "Fx/Blast",  "Fx/Splash"}) {
        SCOPED_TRACE(name);
        // Each template gets its own harness, so the log checked below holds nothing from the
        // names before it.
        engine::test::Harness h;
        EXPECT_NE(h.Instantiate(std::string("Props/") + name), nullptr);
        // One step takes the instance through its first frame, so trouble that shows up after
        // loading is caught too.
        h.Step();
        EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
        EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Warning, ""));
    }
}

// The counters are shared by every button made through Button, so a test with two buttons has to
// add listeners of its own to tell them apart.
struct ButtonFixture : PropsFixture {
    int activates = 0, deactivates = 0, all = 0;

    // Hooks the counters up before time is stepped, so no press goes uncounted. With isSwitch true
    // the button releases when the last enemy leaves; with false it stays activated.
    Activator* Button(glm::vec3 at, bool isSwitch) {
        auto* b = Place("Props/PressurePlate", at)->GetComponent<Activator>();
        b->isSwitchButton = isSwitch;
        b->onActivate.AddListener([this] { ++activates; });
        b->onDeactivate.AddListener([this] { ++deactivates; });
        b->onAllActivated.AddListener([this] { ++all; });
        return b;
    }
    // The cap is taken to be the plate's first child, here and in CapColor, so reordering the
    // template's children breaks both helpers.
    static float CapY(Activator* b) { return b->GetTransform()->Child(0)->LocalPosition().y; }
    static engine::Color CapColor(Activator* b) {
        return b->GetTransform()->Child(0)->GetComponent<engine::MeshRenderer>()->GetMaterial()->color;
    }
    // Sets the position directly instead of walking the enemy there. The button notices the change
    // only as time is stepped, so the tests step before they check.
    static void MoveTo(Enemy* e, glm::vec3 at) { e->GetTransform()->SetPosition(at); }
};

TEST_F(ButtonFixture, EnemiesPressWhileOnASwitchButtonAndItReleasesWhenTheLastLeaves) {
    Play();
    Activator* b = Button(YARD, true);
    // Read before any press, so the release can be compared with the template's own colour,
    // whatever that is.
    const engine::Color base = CapColor(b);
    Enemy* first = Spawn(YARD);
    Seconds(0.5);
    EXPECT_TRUE(b->IsActivated());
    EXPECT_EQ(b->PressCount(), 1);
    EXPECT_EQ(activates, 1);
    EXPECT_EQ(all, 1) << "no associated buttons: every press completes the group";
    EXPECT_EQ(Plays("ButtonPush"), 1);
    // The cap goes from 0.041 at rest to -0.042 when pressed, and half a second is enough for it
    // to arrive.
    EXPECT_NEAR(CapY(b), -0.042f, EPS);
    EXPECT_EQ(CapColor(b), (engine::Color{0, 1, 0, 1}));

    // An offset of 0.2 keeps both enemies on the plate together.
    Enemy* second = Spawn(YARD + glm::vec3(0.2f, 0, 0));
    Seconds(0.3);
    EXPECT_EQ(b->PressCount(), 1) << "a second enemy on a pressed button does not count";
    EXPECT_EQ(activates, 1);

    // The leaving enemy takes the count from 1 to 0 and the one that stayed brings it back to 1
    // with a second press. No release is reported in between, so deactivates stays at 0.
    MoveTo(first, YARD + glm::vec3(5, 0, 0));
    Seconds(0.3);
    EXPECT_EQ(activates, 2) << "the one still standing presses again";
    EXPECT_EQ(Plays("ButtonPush"), 2);
    EXPECT_EQ(b->PressCount(), 1);
    EXPECT_EQ(deactivates, 0);

    // Nobody is left to press again, so this time the count stays at 0 and the button releases.
    MoveTo(second, YARD + glm::vec3(-5, 0, 0));
    Seconds(0.5);
    EXPECT_FALSE(b->IsActivated());
    EXPECT_EQ(deactivates, 1);
    EXPECT_NEAR(CapY(b), 0.041f, EPS);
    EXPECT_EQ(CapColor(b), base);
}

TEST_F(ButtonFixture, AButtonThatStaysPressedIsPressedAgainByTheNextEnemy) {
    Play();
    Activator* b = Button(YARD, false);
    Enemy* e = Spawn(YARD);
    Seconds(0.3);
    MoveTo(e, YARD + glm::vec3(5, 0, 0));
    Seconds(0.5);
    // The count falls to 0 while the activated state remains: the two are kept apart, and the next
    // press goes by the count.
    EXPECT_TRUE(b->IsActivated());
    EXPECT_EQ(b->PressCount(), 0);
    EXPECT_EQ(deactivates, 0);
    Spawn(YARD);
    Seconds(0.3);
    EXPECT_EQ(activates, 2);
    EXPECT_EQ(Plays("ButtonPush"), 2);
}

TEST_F(ButtonFixture, OutsidePlayNothingPressesButALeavingEnemyStillLowersTheCount) {
    Activator* b = Button(YARD, true);
    Enemy* e = Spawn(YARD);
    Seconds(0.3);
    // A direct call is refused outside play as well, not just a press by an enemy.
    b->Activate();
    EXPECT_FALSE(b->IsActivated());
    EXPECT_EQ(b->PressCount(), 0);
    // The arrival was never counted but the departure is, so the count goes from 0 to -1.
    MoveTo(e, YARD + glm::vec3(5, 0, 0));
    Seconds(0.3);
    EXPECT_EQ(b->PressCount(), -1);
    Play();
    Spawn(YARD);
    Seconds(0.5);
    EXPECT_EQ(activates, 0) << "below zero the button no longer presses by itself";
    EXPECT_EQ(Plays("ButtonPush"), 0);
}

TEST_F(ButtonFixture, OnlyAnEnemyOnTheColliderItselfPresses) {
    Play();
    Activator* b = Button(YARD, true);
    // A body that touches the plate but carries no Enemy. Being kinematic, it stays at its height
    // instead of falling or being pushed away.
    auto* crate = engine::GameObject::Create("Crate");
    crate->GetTransform()->SetPosition(YARD + glm::vec3(0, 0.3f, 0));
    crate->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    crate->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    // An enemy whose collider sits on a child of its object.
    auto* limb = engine::GameObject::Create("Limb", Spawn(YARD + glm::vec3(8, 0, 0))->GetGameObject());
    // The enemy that owns this limb stands 8 units away, so the plate is touched only by a
    // collider whose own object has no Enemy.
    limb->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    // This is a world position, so it brings the limb back over the plate although its parent is
    // far off.
    limb->GetTransform()->SetPosition(YARD + glm::vec3(0.2f, 0.3f, 0));
    Seconds(0.5);
    EXPECT_FALSE(b->IsActivated());
    EXPECT_EQ(activates, 0);
}

TEST_F(ButtonFixture, AGroupCompletesOnlyWhenEveryAssociatedButtonIsPressed) {
    Play();
    Activator* a = Button(YARD, false);
    Activator* c = Button(YARD + glm::vec3(3, 0, 0), false);
    // Separate counters, because the fixture's own one adds up both buttons.
    int aAll = 0, cAll = 0;
    a->onAllActivated.AddListener([&] { ++aAll; });
    c->onAllActivated.AddListener([&] { ++cAll; });
    a->associatedButtons = {c};
    c->associatedButtons = {a};
    a->Activate();
    EXPECT_EQ(aAll, 0) << "its partner is up; its own state is not part of the test";
    // This one press raises both counters from 0 to 1, so the button that completes a group also
    // reports it for its partner.
    c->Activate();
    EXPECT_EQ(aAll, 1);
    EXPECT_EQ(cAll, 1);
    a->associatedButtons.push_back(nullptr); // a removed partner never counts as pressed
    a->Activate();
    EXPECT_EQ(aAll, 1);
}

// The level data binds the button's events to the props' operations by name.
TEST_F(PropsFixture, LevelDataBindsButtonEventsToPropOperations) {
    // A target names an object of the rig and a component on it, and "arg" is the value handed to
    // the method. The children's positions are offsets from the rig's root, which stands at YARD.
    engine::GameObject* root = PlaceText(R"({"name": "Rig", "children": [
        {"template": "Props/PressurePlate", "name": "Plate", "components": [{"type": "Activator", "fields": {
            "onActivate": [{"target": "#Trap:Trap", "method": "Open"},
                           {"target": "#Platform:MovingObject", "method": "ActivateStep", "arg": 0.5}],
            "onDeactivate": [{"target": "#Trap:Trap", "method": "Close"}],
            "onAllActivated": [{"target": "#Fire:FireEmitter", "method": "SwitchState"}]}}]},
        {"template": "Props/Trap", "name": "Trap", "transform": {"position": [4, 0, 0]}},
        {"template": "Props/MovingPlatform", "name": "Platform", "transform": {"position": [8, 0, 0]}},
        {"template": "Props/Fire", "name": "Fire", "transform": {"position": [-4, 0, 0]}}]})",
                                         YARD);
    ASSERT_NE(root, nullptr);
    Play();
    auto* plate = root->FindChild("Plate")->GetComponent<Activator>();
    auto* trap = root->FindChild("Trap")->GetComponent<Trap>();
    auto* fire = root->FindChild("Fire")->GetComponent<FireEmitter>();
    auto* mover = root->FindChild("Platform")->GetComponent<MovingObject>();
    ASSERT_TRUE(fire->IsActive());
    // One press fires both events, as the plate has no associated buttons. Play has to come first,
    // since a button ignores Activate outside play.
    plate->Activate();
    Seconds(0.6);
    EXPECT_FALSE(trap->isClose);
    EXPECT_NEAR(trap->_rDoor->LocalEulerAngles().z, 90.0f, 0.5f);
    // The doors turn 90 degrees in opposite directions, and -90 reads back as 270.
    EXPECT_NEAR(trap->_lDoor->LocalEulerAngles().z, 270.0f, 0.5f);
    EXPECT_FALSE(fire->IsActive());
    EXPECT_FALSE(fire->hitbox->ActiveSelf());
    EXPECT_FALSE(fire->fireParticleSystem->IsPlaying());
    // Half of the 4-unit trip is 2.0.
    EXPECT_NEAR(mover->objectToMove->GetTransform()->LocalPosition().z, 2.0f, EPS);
    EXPECT_FLOAT_EQ(mover->progression, 0.5f);
    // Only the trap is bound to the release, so the fire and the platform are not called here.
    plate->Deactivate();
    Seconds(0.6);
    EXPECT_TRUE(trap->isClose);
    EXPECT_NEAR(trap->_rDoor->LocalEulerAngles().z, 0.0f, 0.5f);
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
}

struct PlatformFixture : PropsFixture {
    MovingObject* mover = nullptr;
    engine::Transform* moved = nullptr;

    void SetUp() override {
        PropsFixture::SetUp();
        mover = Place("Props/MovingPlatform", YARD)->GetComponent<MovingObject>();
        moved = mover->objectToMove->GetTransform();
        // The timings in the tests below rest on these three values: a wait of 0.5 s, then 2 s for
        // the full 4 units, so a move from the start ends 2.5 s after Activate. Changing the
        // template means working them out again.
        ASSERT_FLOAT_EQ(mover->movementSpeed, 2.0f);
        ASSERT_FLOAT_EQ(mover->stopTime, 0.5f);
        ASSERT_EQ(mover->endPosition->LocalPosition(), glm::vec3(0, 0, 4));
    }
    float Z() const { return moved->LocalPosition().z; }
    float QuadAlpha() const { return mover->quadRenderer->GetMaterial()->color.a; }
};

TEST_F(PlatformFixture, AMoveWaitsThenTakesItsShareOfTheFullTripTime) {
    const float alpha = QuadAlpha();
    mover->Activate();
    Seconds(0.44);
    EXPECT_NEAR(Z(), 0.0f, EPS) << "waits stopTime first";
    EXPECT_NEAR(QuadAlpha(), 0.4f, EPS);
    // 0.44 + 2.1 = 2.54 s, just past the 2.5 s that the wait and the full trip take.
    Seconds(2.1);
    EXPECT_NEAR(Z(), 4.0f, EPS);

    mover->Deactivate();
    Seconds(1.0);
    EXPECT_NEAR(Z(), 2.0f, 0.05f) << "the way back has no pause; InOutSine is half-way at half time";
    EXPECT_NEAR(QuadAlpha(), alpha, EPS);
    mover->Activate();
    Seconds(0.46);
    EXPECT_NEAR(Z(), 2.0f, 0.05f) << "stops at once and waits where it is";
    // From half-way the wait of 0.5 s is followed by about 1 s of travel, so the move ends near
    // 1.5 s. This stops at 1.39 s, still short of the end, and the next 0.2 s goes past it.
    Seconds(0.5 + 0.04 + 0.85 - 0.46);
    EXPECT_LT(Z(), 4.0f - EPS);
    Seconds(0.2);
    EXPECT_NEAR(Z(), 4.0f, EPS) << "half the distance in half the trip time";
}

TEST_F(PlatformFixture, AStepMovesToItsClampedShareAndKeepsTheFractionAsGiven) {
    struct Case {
        float p, z;
    };
    // On a trip of 4 units, 0.25 gives 1.0, 1.7 is clamped to 1 and gives 4.0, and -0.2 is clamped
    // to 0. The progression still reads 1.7 and -0.2.
    for (Case c : {Case{0.25f, 1.0f}, Case{1.7f, 4.0f}, Case{-0.2f, 0.0f}}) {
        SCOPED_TRACE(c.p);
        mover->ActivateStep(c.p);
        // Shorter than stopTime, so a step neither waits first nor takes the trip's time, even for
        // the 3 units from 1.0 to 4.0.
        Seconds(0.32);
        EXPECT_NEAR(Z(), c.z, EPS);
        EXPECT_FLOAT_EQ(mover->progression, c.p);
    }
}

TEST_F(PlatformFixture, ALoopStopsOnTheSpotAndANewLoopStartsWhereTheObjectStands) {
    mover->infiniteMovement = true;
    mover->Activate();
    // Each leg is a 0.5 s wait and 2 s of travel, so the object is at the far end after 2.5 s and
    // back at the start after 5 s.
    Seconds(2.52);
    EXPECT_NEAR(Z(), 4.0f, EPS);
    Seconds(2.5);
    EXPECT_NEAR(Z(), 0.0f, EPS);
    Seconds(1.5);
    const float stopped = Z();
    // In a loop, Deactivate freezes the object where it is; a single move would travel back to the
    // start.
    mover->Deactivate();
    Seconds(3.0);
    EXPECT_FLOAT_EQ(Z(), stopped);

    mover->Activate();
    mover->Activate(); // replaces the loop rather than racing it
    Seconds(0.5 + 1.0);
    const float mid = Z();
    EXPECT_GT(mid, stopped);
    EXPECT_LT(mid, 4.0f);
    // 2.52 s after Activate. A leg scaled by the remaining distance would have ended sooner, and
    // the check at 1.5 s would not have found it under way.
    Seconds(1.02);
    EXPECT_NEAR(Z(), 4.0f, EPS) << "the loop's legs are not scaled by distance";
}

TEST_F(PlatformFixture, TheAutomaticBehaviourStartsOnceOnTheFirstFrameOfPlay) {
    mover->automaticMove = true;
    mover->infiniteMovement = true;
    Seconds(1.0);
    EXPECT_FALSE(mover->AutomaticStarted());
    EXPECT_NEAR(Z(), 0.0f, EPS);
    // The 2.2 s stepped by Play cover the 0.5 s wait and part of the first leg, so the object has
    // visibly moved.
    Play();
    EXPECT_TRUE(mover->AutomaticStarted());
    EXPECT_GT(Z(), 0.0f);
}

TEST_F(PropsFixture, APlatformWhoseEndIsItsStartLogsAndStaysFinite) {
    auto* mover = Place("Props/MovingPlatform", YARD)->GetComponent<MovingObject>();
    // A trip of zero length, where working out a share of the distance would be 0 / 0; the
    // position is therefore checked for NaN and infinity.
    mover->endPosition->SetLocalPosition(mover->StartPosition());
    mover->Activate();
    Seconds(1.0);
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Warning, "[MovingObject]"));
    const glm::vec3 p = mover->objectToMove->GetTransform()->LocalPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(PropsFixture, AFallingObjectDropsComesBackAndDropsAgainFromWhereItIs) {
    auto* falling = Place("Props/FallingBlock", YARD)->GetComponent<FallingObject>();
    engine::Transform* block = falling->objectToFall->GetTransform();
    auto* rb = falling->objectToFall->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(rb->IsKinematic());
    Seconds(0.5);
    EXPECT_NEAR(block->LocalPosition().y, 3.0f, EPS) << "held until activated";
    falling->Activate();
    Seconds(1.0);
    EXPECT_FALSE(rb->IsKinematic());
    EXPECT_LT(block->LocalPosition().y, 1.0f);
    // The body turns kinematic within the call, so physics no longer pulls on the block while it
    // is carried back up.
    falling->Deactivate();
    EXPECT_TRUE(rb->IsKinematic());
    Seconds(0.5);
    const float returning = block->LocalPosition().y;
    EXPECT_GT(returning, 1.0f);
    EXPECT_LT(returning, 3.0f);
    falling->Activate();
    Seconds(0.1);
    EXPECT_LT(block->LocalPosition().y, returning) << "falls at once from where the return left it";
    falling->Deactivate();
    // Enough for the whole return, which also undoes any turn the block picked up in its fall.
    Seconds(1.05);
    EXPECT_NEAR(block->LocalPosition().y, 3.0f, EPS);
    EXPECT_LT(engine::Math::Angle(block->LocalRotation(), engine::Math::Identity()), 0.5f);
}

TEST_F(PropsFixture, FireKillsWhatWalksIntoItOnlyWhileItBurns) {
    auto* fire = Place("Props/Fire", YARD)->GetComponent<FireEmitter>();
    ASSERT_TRUE(fire->startActivated);
    EXPECT_TRUE(fire->IsActive());
    EXPECT_TRUE(fire->fireParticleSystem->IsPlaying());
    fire->SwitchState();
    EXPECT_FALSE(fire->IsActive());
    Enemy* safe = Spawn(YARD);
    Seconds(0.3);
    EXPECT_NE(safe, nullptr);
    EXPECT_TRUE(engine::Ref<Enemy>(safe)) << "no harm while off";
    // The reference turns false once the enemy is destroyed, whereas the raw pointer could not be
    // asked any more.
    engine::Ref<Enemy> ref(safe);
    // The enemy already stands in the area, so lighting the fire is enough to kill it; it need not
    // step in again.
    fire->SwitchState();
    Seconds(0.3);
    EXPECT_FALSE(ref) << "the burning area's lethal contact ends the enemy";
}

} // namespace
