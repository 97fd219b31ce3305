/*
 * Plays the first map in a test harness and checks what an enemy's swing kills, when its blade can
 * hurt, and how its weapons are owned and swapped. SlashFixture starts the game and finds one step
 * of the map; enemies and targets are then placed in that step's local space. The swing tests
 * share an order: spawn, let a few steps pass, take control with StartControlled, call Slash, then
 * run 0.8 seconds. Who survived is read from engine::Ref handles, which turn false once their
 * object is gone.
 */
#include "Links.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Kill.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/WeaponsHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/testing/Harness.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Holvane;
using WeaponType = WeaponsHolder::WeaponType_e;

namespace {

// The real enemies on the first map, played: the controller has landed and the step is awake.
struct SlashFixture : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;
    engine::GameObject* step = nullptr;

    void SetUp() override {
        game = game_test::StartGameScene(h, {.referenceScreen = true, .playSeconds = 2.1});
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use game and step
        // without checking them again.
        ASSERT_NE(game, nullptr);
        step = game->map()->GetGameObject()->FindChild("Steps/Step0");
        ASSERT_NE(step, nullptr);
    }

    // The point is given in the step's space and turned into a world position for Instantiate,
    // with the step passed as parent; yaw is in degrees. The result is null when nothing was
    // created or the object has no Enemy, so callers assert on it before use.
    Enemy* Spawn(const std::string& templatePath, glm::vec3 local, float yaw) {
        auto* o = engine::Object::Instantiate(engine::Resources::Load<engine::Template>(templatePath),
                                              step->GetTransform()->TransformPoint(local),
                                              engine::Math::Euler(0.0f, yaw, 0.0f), step);
        return o ? o->GetComponent<Enemy>() : nullptr;
    }
};

TEST_F(SlashFixture, EveryEnemyWeaponIsOwnedByItsWielder) {
    for (const char* path : {"Enemies/EnemySword", "Enemies/EnemyFist", "Enemies/EnemyRunner"}) {
        SCOPED_TRACE(path);
        Enemy* e = Spawn(path, {2, 0, -2}, 0);
        ASSERT_NE(e, nullptr);
        WeaponsHolder* holder = e->GetComponent<WeaponsHolder>();
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->weapons.size(), 7u);
        // Slot 0 is passed over; slots 1 to 6 must each hold a weapon object. No step has run
        // since Spawn, so weapons and owners must be in place as soon as the enemy is created.
        for (int t = 1; t < 7; ++t) {
            engine::GameObject* w = holder->Weapon(static_cast<WeaponType>(t));
            ASSERT_NE(w, nullptr);
            // Just the weapon in use may be active. The hidden ones are still checked below, so
            // their owner must be set before they are first shown.
            EXPECT_EQ(w->ActiveSelf(), t == static_cast<int>(holder->currentWeapon));
            ASSERT_NE(w->GetComponent<Kill>(), nullptr);
            EXPECT_EQ(w->GetComponent<Kill>()->origin.Get(), e->GetGameObject());
        }
        engine::Object::Destroy(e->GetGameObject());
        // Gives the destroyed enemy a step to go before the next one is spawned on the same spot.
        h.Step();
    }
}

TEST_F(SlashFixture, AControlledSwordEnemyThatSlashesAnotherKillsIt) {
    // The two stand on a diagonal, 0.65 apart on each axis or about 0.92 in all, and face each
    // other: yaw 225 looks towards -x and -z, yaw 45 back towards +x and +z.
    Enemy* wielder = Spawn("Enemies/EnemySword", {2.2f, 0, 2.2f}, 225);
    Enemy* victim = Spawn("Enemies/EnemyFist", {1.55f, 0, 1.55f}, 45);
    ASSERT_NE(wielder, nullptr);
    ASSERT_NE(victim, nullptr);
    // The raw pointers can't tell whether the swing destroyed their enemy, so survival is asked of
    // these handles.
    engine::Ref<Enemy> victimRef(victim), wielderRef(wielder);
    h.Step(2);
    ASSERT_EQ(wielder->GetComponent<WeaponsHolder>()->currentWeapon, WeaponType::Sword);
    wielder->StartControlled(); // as the laser would; the laser itself aims elsewhere
    h.Step(2);
    ASSERT_TRUE(wielder->IsControlled());
    // Counted after both enemies are in and just before the swing, so growth found later comes
    // from what the swing set off.
    const size_t mapChildren = game->map()->GetGameObject()->ChildCount();

    wielder->Slash();
    h.StepSeconds(0.8);
    EXPECT_FALSE(victimRef) << "the swing's window never reached the victim";
    ASSERT_TRUE(wielderRef) << "the wielder's own swing hurt it";
    // The fatal check on wielderRef comes first, so the raw pointer is followed here just when the
    // wielder still exists. By this time the swing must also have closed its own hitting window.
    EXPECT_TRUE(wielder->GetComponent<WeaponsHolder>()->CollidersDeactivated());
    // The victim's ragdoll and the hit burst stay in the level.
    EXPECT_GT(game->map()->GetGameObject()->ChildCount(), mapChildren);
}

// The swing is a cut from above the head down to the floor, across the front: it reaches what
// stands within an arm and a blade in front of the wielder, from a block on the floor to a
// body ahead or to either side, and nothing a step beyond the blade. Each case has a scene of
// its own, so no ragdoll of an earlier one lies in the way.
struct Reach {
    // Used as the suffix of the test's name, so it must be unique and hold nothing but letters,
    // digits or underscores.
    const char* what;
    const char* templatePath;
    glm::vec2 at; // beside (+ to the wielder's right), ahead, metres from the wielder
    // Height above the wielder's base in the step's space.
    float y;
    // True when the target must be gone after the swing.
    bool hit;
};

// gtest calls this to describe the parameter in its output; without it the struct would be shown
// as raw bytes.
void PrintTo(const Reach& r, std::ostream* os) { *os << r.what; }

// WithParamInterface is mixed in because SlashFixture already derives from Test; TestWithParam
// would bring in a second Test base.
struct SlashReach : SlashFixture, ::testing::WithParamInterface<Reach> {};

TEST_P(SlashReach, ASwingReachesWhatStandsWithinABladeInFrontFromTheFloorUp) {
    const Reach& c = GetParam();
    // The wielder faces the controller (at the step's origin) while it is held.
    const glm::vec3 wielderAt{0.0f, 0.0f, 3.5f};
    Enemy* wielder = Spawn("Enemies/EnemySword", wielderAt, 180);
    ASSERT_NE(wielder, nullptr);
    engine::Ref<Enemy> wielderRef(wielder);
    h.Step(2);
    wielder->StartControlled();
    h.Step(10);
    // At yaw 180 the wielder's right is -x and its front is -z, so both offsets are negated.
    // BodyAheadRight, with 0.5 beside and 1.0 ahead, lands at (-0.5, 0, 2.5).
    const glm::vec3 local = wielderAt + glm::vec3(-c.at.x, c.y, -c.at.y);
    // Created directly, since Spawn returns null for an object without an Enemy and this test
    // needs just the object.
    auto* target = engine::Object::Instantiate(engine::Resources::Load<engine::Template>(c.templatePath),
                                               step->GetTransform()->TransformPoint(local),
                                               engine::Math::Euler(0.0f, 0.0f, 0.0f), step);
    ASSERT_NE(target, nullptr);
    engine::Ref<engine::GameObject> targetRef(target);
    h.Step(2);
    wielder->Slash();
    h.StepSeconds(0.8);
    EXPECT_EQ(!targetRef, c.hit);
    EXPECT_TRUE(wielderRef) << "the wielder's own swing hurt it";
}

// The hits lie 0.8 to 1.2 ahead and up to 0.7 to one side, while the single miss lies 2.6 ahead.
// The exact limit of the reach between those distances is left open.
INSTANTIATE_TEST_SUITE_P(
    Targets, SlashReach,
    ::testing::Values(Reach{"BodyAhead", "Enemies/EnemyFist", {0.0f, 1.2f}, 0.0f, true},
                      Reach{"BodyAheadLeft", "Enemies/EnemyFist", {-0.7f, 1.0f}, 0.0f, true},
                      Reach{"BodyAheadRight", "Enemies/EnemyFist", {0.5f, 1.0f}, 0.0f, true},
                      Reach{"CrateOnTheFloor", "Props/BreakableCrate", {0.0f, 0.9f}, 0.3f, true},
                      Reach{"CrateOnTheFloorLeft", "Props/BreakableCrate", {-0.4f, 0.8f}, 0.3f, true},
                      Reach{"BodyTwoBladesAway", "Enemies/EnemyFist", {0.0f, 2.6f}, 0.0f, false}),
    [](const ::testing::TestParamInfo<Reach>& info) { return std::string(info.param.what); });

TEST_F(SlashFixture, AMoveOrderEndsTheHittingWindowAtOnce) {
    Enemy* wielder = Spawn("Enemies/EnemySword", {-1.0f, 0, -1.6f}, 0);
    ASSERT_NE(wielder, nullptr);
    h.Step(2);
    wielder->StartControlled();
    h.Step();
    WeaponsHolder* holder = wielder->GetComponent<WeaponsHolder>();
    for (const char* order : {"Move", "Jump", "Slash", "GrowUp"}) {
        SCOPED_TRACE(order);
        // Opens the window by hand, so the test need not wait for a swing to reach it. It is
        // reopened for each order because the same enemy serves all four.
        holder->ActivateWeaponColliders();
        ASSERT_FALSE(holder->CollidersDeactivated());
        const std::string o = order;
        if (o == "Move") wielder->Move({0, 0, 1});
        if (o == "Jump") wielder->Jump(8);
        if (o == "Slash") wielder->Slash();
        if (o == "GrowUp") wielder->GrowUp();
        // No step runs between the order and this check, so the order itself must close the
        // window. That holds for Slash too: a new swing begins with its colliders off.
        EXPECT_TRUE(holder->CollidersDeactivated());
        // The weapons in the hand; the spinner's blades have their own switch.
        engine::GameObject* socket =
            holder->GetGameObject()->FindChild("Pelvis/Spine/ArmR/ForearmR/HandR/WeaponSocket");
        ASSERT_NE(socket, nullptr);
        // Passing true takes in inactive objects, so weapons not in use are checked as well.
        // Colliders without a Kill beside them are ignored.
        for (auto* c : socket->GetComponentsInChildren<engine::Collider>(true))
            if (c->GetGameObject()->GetComponent<Kill>()) {
                EXPECT_FALSE(c->Enabled());
            }
    }
}

TEST_F(SlashFixture, AnEnemyWalkingIntoAPickupChangesWeapon) {
    auto* loot = engine::Object::Instantiate(engine::Resources::Load<engine::Template>("Weapons/LootAxe"),
                                             step->GetTransform()->TransformPoint({-2.0f, 0, -2.0f}),
                                             engine::Math::Euler(0.0f, 0.0f, 0.0f), step);
    ASSERT_NE(loot, nullptr);
    engine::Ref<engine::GameObject> lootRef(loot);
    Enemy* e = Spawn("Enemies/EnemySword", {-2.0f, 0, -0.5f}, 180);
    ASSERT_NE(e, nullptr);
    WeaponsHolder* holder = e->GetComponent<WeaponsHolder>();
    h.Step(2);
    e->StartControlled();
    // Puts the enemy right on the pickup instead of waiting for it to walk the 1.5 between them.
    e->GetTransform()->SetPosition(step->GetTransform()->TransformPoint({-2.0f, 0, -2.0f}));
    h.StepSeconds(0.8);
    EXPECT_EQ(holder->currentWeapon, WeaponType::Axe);
    EXPECT_TRUE(holder->Weapon(WeaponType::Axe)->ActiveSelf());
    EXPECT_FALSE(holder->Weapon(WeaponType::Sword)->ActiveSelf());
    // An exact comparison, so a scale still changing after 0.8 seconds would fail.
    EXPECT_EQ(holder->Weapon(WeaponType::Axe)->GetTransform()->LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(lootRef);
    // The enemy was left on the spot for 0.8 seconds, yet the pickup may sound just once.
    EXPECT_EQ(h.Audio().CountOf("Pickup"), 1);
}

} // namespace
