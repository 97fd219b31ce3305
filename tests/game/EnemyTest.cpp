/*
 * Exercises the enemy as a whole: being taken and released, moving, jumping, growing, sounding its
 * steps, dying, falling and hitting. Two setups are used. Tests of the enemy alone spawn one from
 * a template in a yard far from the map, usually on a floor of their own. Tests of the level's
 * outcome put the game into play, wait for the first step to land and use the map's own enemy.
 * Results are read from the components, the recorded audio, the step's enemy list and the game
 * state.
 */
#include "Links.h"

#include "Src/Scripts/AI/AIEnemy.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/EnemySound.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Player/Character.h"

#include "engine/animation/animator/Animator.h"
#include "engine/animation/constraints/LookAtConstraint.h"
#include "engine/animation/tween/Tweens.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/Harness.h"

#include "Src/Scripts/Menus/Confetti.h"
#include "engine/input/Input.h"
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Holvane;
using States = Game::States;

namespace {

// An interactable that allows only the orders in its mask.
struct FakeHeld : engine::Behaviour, IInteractable {
    // PlayerActions bits joined with OR. An order passes if it shares at least one bit with them.
    int allowed = 0;
    InteractableTypes Type() const override { return InteractableTypes::Basic; }
    bool AllowedAction(PlayerActions action) const override { return HasAnyFlag(action, allowed); }
    void OnInteract(Enemy*) override {}
    void OnSelect() override {}
    void OnDeselect() override {}
};
// Runs while the program loads, so the type is registered before a test adds it to an object.
const auto regHeld = engine::Reflect<FakeHeld>("EnemyTestFakeHeld").Base<engine::Behaviour>();

// Far from the map, so the map's own enemy, its navigation mesh and the laser stay out of it.
const glm::vec3 YARD{40.0f, 0.0f, 40.0f};

struct EnemyFixture : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;

    void SetUp() override {
        game = game_test::StartGameScene(h);
        ASSERT_NE(game, nullptr);
    }

    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }

    void Floor(glm::vec3 top) {
        auto* floor = engine::GameObject::Create("Floor");
        // The box is 1 high and centred on its object, so it sits half a unit down: a top at y = 0
        // needs a centre at -0.5.
        floor->GetTransform()->SetPosition(top - glm::vec3(0, 0.5f, 0));
        floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 30});
    }
    // A started enemy of the given template standing at `at`.
    Enemy* Spawn(glm::vec3 at, const std::string& kind = "EnemyFist", float yaw = 0.0f) {
        auto t = engine::Resources::Load<engine::Template>("Enemies/" + kind);
        engine::GameObject* o =
            engine::Object::Instantiate(t, at, glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
        // Gives the new enemy one frame, so callers get it already started.
        h.Step();
        return o ? o->GetComponent<Enemy>() : nullptr;
    }
    Enemy* SpawnOnFloor(const std::string& kind = "EnemyFist", float yaw = 0.0f) {
        Floor(YARD);
        return Spawn(YARD, kind, yaw);
    }
    Enemy* MapEnemy() const { return game->map()->steps[0]->enemies[0].Get(); }
    // Playing on the first step, with the laser and the player's hand off the map's enemy.
    void PlayLanded() {
        // Play has to begin before the wait, since the wait is there for the first step to land.
        game->SetState(States::Playing);
        h.StepSeconds(2.1);
        player()->LoseTarget();
        player()->SetEnabled(false);
    }
    // Matches the start of the clip name, so "Footstep" counts Footstep_Concrete but not
    // BigFootstep.
    int Plays(const std::string& prefix) {
        int n = 0;
        for (const auto& p : h.Audio().Plays())
            if (p.clip.starts_with(prefix)) ++n;
        return n;
    }
    // The latest play whose clip starts with the prefix, or null. It points into the harness's
    // record, so use it before that record is cleared.
    const engine::AudioPlayRecord* Last(const std::string& prefix) {
        const engine::AudioPlayRecord* last = nullptr;
        for (const auto& p : h.Audio().Plays())
            if (p.clip.starts_with(prefix)) last = &p;
        return last;
    }
};

// Null if there is no child named Pelvis or it has no body, so callers check before reading a
// velocity.
engine::Rigidbody* Pelvis(engine::GameObject* ragdoll) {
    engine::GameObject* pelvis = ragdoll->FindChild("Pelvis");
    return pelvis ? pelvis->GetComponent<engine::Rigidbody>() : nullptr;
}

} // namespace

TEST_F(EnemyFixture, TheTemplatesCarryWhatTheEnemyFindsAndStartWithTheBrainOff) {
    Floor(YARD);
    for (const char* kind : {"EnemySword", "EnemyFist", "EnemyRunner"}) {
        SCOPED_TRACE(kind);
        Enemy* e = Spawn(YARD + glm::vec3(0, 0, 0), kind);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->CompareTag("Enemy"));
        EXPECT_EQ(e->GetGameObject()->Layer(), 0);
        ASSERT_NE(e->aiEnemy(), nullptr);
        EXPECT_FALSE(e->IsBrainOn());
        EXPECT_FALSE(e->aiEnemy()->navAgent->Enabled()) << "the agent follows the brain";
        ASSERT_NE(e->animator(), nullptr);
        // Of the three kinds only the runner has its run flag set from the start.
        EXPECT_EQ(e->animator()->GetBool("Run"), std::string(kind) == "EnemyRunner");
        ASSERT_NE(e->rb(), nullptr);
        EXPECT_TRUE(e->rb()->IsKinematic());
        EXPECT_NE(e->weaponHolder(), nullptr);
        EXPECT_NE(e->interactionController.Get(), nullptr);
        EXPECT_NE(e->GetComponent<EnemySound>(), nullptr);
        EXPECT_NE(e->lookPoint.Get(), nullptr);
        EXPECT_NE(e->carryPlace.Get(), nullptr);
        engine::Transform* socket = e->GetTransform()->Find("Pelvis/Spine/ArmR/ForearmR/HandR/WeaponSocket");
        ASSERT_NE(socket, nullptr);
        ASSERT_EQ(socket->ChildCount(), 6u) << "one of each weapon";
        for (size_t i = 0; i < socket->ChildCount(); ++i) {
            const std::string weapon = socket->Child(i)->Name();
            // Just one weapon in one template is showing: the sword of EnemySword. The other two
            // kinds start with all six hidden.
            EXPECT_EQ(socket->Child(i)->GetGameObject()->ActiveSelf(),
                      weapon == "Sword" && std::string(kind) == "EnemySword")
                << weapon;
        }
        ASSERT_NE(e->ragdoll.Get(), nullptr);
        EXPECT_FALSE(e->ragdoll->ActiveSelf());
        EXPECT_FALSE(e->materials.empty());
        EXPECT_EQ(e->GetTransform()->Child(1)->Name(), "Pelvis") << "the spinner turns the second child";
        auto* lookAt = e->GetComponent<engine::LookAtConstraint>();
        ASSERT_NE(lookAt, nullptr);
        EXPECT_FALSE(lookAt->Enabled());
        EXPECT_EQ(lookAt->GetSource(0).sourceTransform.Get(), player()->character->GetTransform());
        // The next kind spawns on the same spot, so this one has to be gone first.
        engine::Object::Destroy(e->GetGameObject());
        h.Step();
    }
}

TEST_F(EnemyFixture, TakenAndReleasedOnTheGroundItSwitchesBodyBrainLookAndMaterials) {
    Enemy* e = SpawnOnFloor();
    e->Activation();
    h.Step();
    auto* skin = e->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    // Taken before control begins, as the materials the release must bring back.
    const auto base = skin->SharedMaterials();
    auto* lookAt = e->GetComponent<engine::LookAtConstraint>();
    // Leaves an attack request pending, so the check after the taking has something to see
    // dropped.
    e->Attack();

    e->StartControlled();
    EXPECT_EQ(e->_State(), Enemy::State::Controlled);
    EXPECT_FALSE(e->rb()->IsKinematic());
    EXPECT_FALSE(e->IsBrainOn());
    EXPECT_TRUE(lookAt->Enabled());
    EXPECT_TRUE(e->animator()->GetBool("Controlled"));
    EXPECT_FALSE(e->animator()->GetBool("Attack")) << "a pending attack is dropped when taken";
    EXPECT_EQ(skin->SharedMaterials(), e->materials);
    h.Step(5);

    e->EndControlled();
    EXPECT_EQ(e->_State(), Enemy::State::Normal);
    EXPECT_TRUE(e->rb()->IsKinematic());
    EXPECT_TRUE(e->IsBrainOn());
    EXPECT_FALSE(lookAt->Enabled());
    EXPECT_FALSE(e->animator()->GetBool("Controlled"));
    EXPECT_EQ(skin->SharedMaterials(), base);
}

TEST_F(EnemyFixture, AGroundMissMakesItDynamicAndBrainlessAndLandingDoesNotUndoIt) {
    Floor(YARD);
    // Eight up is more than the ray can bridge, so the enemy counts as off the ground although
    // there is a floor below.
    Enemy* e = Spawn(YARD + glm::vec3(0, 8, 0)); // the ray reaches 5.5 below its start: no ground
    e->Activation();
    h.Step();
    EXPECT_FALSE(e->IsGrounded());
    EXPECT_FALSE(e->rb()->IsKinematic());
    EXPECT_FALSE(e->IsBrainOn());
    // Long enough to land. Touching the ground restores only IsGrounded(), while body and brain
    // stay as the miss left them.
    h.StepSeconds(2.0);
    EXPECT_LT(e->GetTransform()->Position().y, 0.2f) << "it fell onto the floor";
    EXPECT_TRUE(e->IsGrounded());
    EXPECT_FALSE(e->rb()->IsKinematic());
    EXPECT_FALSE(e->IsBrainOn());

    // Taken and let go on the ground, it walks again.
    e->StartControlled();
    h.Step();
    // The release is what looks at the ground again: found, it makes the body kinematic and wakes
    // the brain.
    e->EndControlled();
    EXPECT_TRUE(e->rb()->IsKinematic());
    EXPECT_TRUE(e->IsBrainOn());
}

TEST_F(EnemyFixture, ReleasedInMidAirItStaysDynamicAndBrainlessInNormalState) {
    Enemy* e = SpawnOnFloor();
    e->Activation();
    e->StartControlled();
    // Lifted while held, and by 7, which is beyond the ray's reach, so the release finds no
    // ground.
    e->GetTransform()->SetPosition(YARD + glm::vec3(0, 7, 0));
    h.Step();
    e->EndControlled();
    EXPECT_EQ(e->_State(), Enemy::State::Normal);
    EXPECT_FALSE(e->rb()->IsKinematic());
    EXPECT_FALSE(e->IsBrainOn());
    h.StepSeconds(2.0);
    EXPECT_TRUE(e->IsGrounded());
    EXPECT_FALSE(e->rb()->IsKinematic()) << "landing does not hand it back to its brain";
    EXPECT_FALSE(e->IsBrainOn());
}

TEST_F(EnemyFixture, MoveSetsTheWholeVelocityInTheEnemysOwnFrame) {
    Enemy* e = SpawnOnFloor("EnemyFist", 90.0f);
    e->StartControlled();
    // A falling speed to start from, so a Move that kept the vertical part would show -3 below.
    e->rb()->SetVelocity({0, -3, 0});
    // A forward order of length 1 gives a speed of 5. With a yaw of 90 the enemy's own +z points
    // along world +x.
    e->Move({0, 0, 1});
    const glm::vec3 v = e->rb()->Velocity();
    EXPECT_NEAR(v.x, 5.0f, 1e-4f) << "forward of an enemy turned a quarter right is world +x";
    EXPECT_NEAR(v.y, 0.0f, 1e-4f) << "the vertical part is replaced too";
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);

    // Adds a spin as well, because stopping has to clear both the linear and the angular velocity.
    e->rb()->SetAngularVelocity({0, 2, 0});
    e->StopMovement();
    EXPECT_EQ(e->rb()->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(e->rb()->AngularVelocity(), glm::vec3(0.0f));
}

TEST_F(EnemyFixture, AJumpSetsAnUpwardVelocityAndAnotherIsRefusedFor075GameSeconds) {
    Enemy* e = SpawnOnFloor();
    e->StartControlled();
    // Sideways speed that the jump must wipe: the result is straight up at 8, not (3, 8, 2).
    e->rb()->SetVelocity({3, 0, 2});
    e->Jump(8);
    EXPECT_EQ(e->rb()->Velocity(), glm::vec3(0, 8, 0));
    EXPECT_EQ(Plays("Jump"), 1);

    h.StepSeconds(0.5);
    e->Jump(8);
    EXPECT_EQ(Plays("Jump"), 1) << "refused inside 0.75 s";
    engine::Time::SetTimeScale(0.0f);
    // A second of real time at scale 0 adds nothing to the wait, which still stands at 0.5.
    h.StepSeconds(1.0);
    engine::Time::SetTimeScale(1.0f);
    e->Jump(8);
    EXPECT_EQ(Plays("Jump"), 1) << "the wait is counted in game time";
    // Brings the wait to 0.5 + 0.3 = 0.8, past 0.75. It also shows that a refused jump does not
    // restart the wait, or this one would be refused too.
    h.StepSeconds(0.3);
    e->Jump(8);
    EXPECT_EQ(Plays("Jump"), 2);
}

TEST_F(EnemyFixture, FourGrowsTakeTheScaleToAbout506AndOnlyThenAreFootstepsBig) {
    Enemy* e = SpawnOnFloor();
    e->Activation();
    // Each grow multiplies the scale by 1.5: 1, 1.5, 2.25, 3.375, 5.0625.
    const std::vector<float> after{1.5f, 2.25f, 3.375f, 5.0625f};
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        e->GrowUp();
        EXPECT_TRUE(e->fxBoost->ActiveSelf());
        EXPECT_FALSE(e->CanMove());
        // If this call counted, the first round would not end at 1.5.
        e->GrowUp(); // refused while one runs
        // Slightly longer than one grow, so the scale is final and the enemy may move again.
        h.StepSeconds(1.05);
        EXPECT_NEAR(e->GetTransform()->LocalScale().x, after[i], 1e-3f);
        EXPECT_TRUE(e->CanMove());
        EXPECT_FALSE(e->fxBoost->ActiveSelf());
        h.Audio().Clear();
        e->FootStep();
        // A scale of 3.375 still gives the ordinary step. Only the fourth grow, to 5.0625,
        // switches the sound, and then the ordinary one is not played with it.
        EXPECT_EQ(Plays("BigFootstep"), i == 3 ? 1 : 0);
        EXPECT_EQ(Plays("Footstep_Concrete"), i == 3 ? 0 : 1);
    }
    ASSERT_NE(Last("BigFootstep"), nullptr);
    EXPECT_FLOAT_EQ(Last("BigFootstep")->volume, 0.5f);
}

TEST_F(EnemyFixture, AGrowRunningWhenTheEnemyIsDestroyedEndsWithIt) {
    Enemy* e = SpawnOnFloor();
    // The scene may have tweens of its own running, so the test compares with this count and not
    // with zero.
    const size_t before = engine::Tweens::RunningCount();
    e->GrowUp();
    EXPECT_EQ(engine::Tweens::RunningCount(), before + 1);
    // Stops partway through the grow, so the tween is still running when its enemy goes.
    h.StepSeconds(0.3);
    engine::Object::Destroy(e->GetGameObject());
    h.Step();
    EXPECT_EQ(engine::Tweens::RunningCount(), before);
    h.StepSeconds(1.0); // nothing left to complete into the destroyed enemy
}

TEST_F(EnemyFixture, FootstepVolumeFallsWithDistanceToThePlayerAndStopsAt100) {
    Floor(YARD);
    const glm::vec3 from = player()->GetTransform()->Position();
    struct Case {
        float distance;
        float volume; // < 0: nothing plays
    };
    // The volumes follow 0.1 * (1 - distance / 100): at 50 that is 0.05 and at 99 it is 0.001. At
    // 100 it reaches zero, and from there on no clip is played at all.
    for (const Case c : {Case{0.0f, 0.1f}, Case{50.0f, 0.05f}, Case{99.0f, 0.001f}, Case{100.0f, -1.0f},
                         Case{140.0f, -1.0f}}) {
        SCOPED_TRACE(c.distance);
        Enemy* e = Spawn(YARD);
        // Measured from the player's own transform along one axis, and sounded before another
        // frame can move the enemy.
        e->GetTransform()->SetPosition(from + glm::vec3(c.distance, 0, 0));
        h.Audio().Clear();
        e->SoundFootstep(false);
        if (c.volume < 0) {
            EXPECT_EQ(Plays("Footstep"), 0);
        } else {
            ASSERT_EQ(Plays("Footstep_Concrete"), 1);
            EXPECT_NEAR(Last("Footstep_Concrete")->volume, c.volume, 1e-5f);
        }
        engine::Object::Destroy(e->GetGameObject());
        h.Step();
    }
}

TEST_F(EnemyFixture, FootstepsAreSilentWhileTheBrainIsOffOrRemoved) {
    Enemy* e = SpawnOnFloor();
    e->FootStep();
    EXPECT_EQ(Plays("Footstep"), 0) << "not yet woken";
    e->Activation();
    e->FootStep();
    EXPECT_EQ(Plays("Footstep"), 1);
    // Removed at once and not at the end of the frame, so the next footstep meets an enemy without
    // a brain.
    engine::Object::DestroyImmediate(e->aiEnemy());
    e->FootStep();
    EXPECT_EQ(Plays("Footstep"), 1);
    EXPECT_FALSE(e->IsBrainOn());
}

TEST_F(EnemyFixture, DieThrowsTheRagdollWithTheWholeNumberOfForceOver15) {
    Floor(YARD);
    // The speed a strength-1 push gives the pelvis, to compare the others with.
    auto pelvisSpeed = [&](bool ejection, int force) {
        Enemy* e = Spawn(YARD);
        // Fetched before the death, because the ragdoll outlives the enemy it came from.
        engine::GameObject* ragdoll = e->ragdoll.Get();
        // The origin of the push lies one unit behind the enemy, which gives the push a direction.
        e->Die(ejection, force, YARD + glm::vec3(0, 0, -1));
        engine::Rigidbody* pelvis = Pelvis(ragdoll);
        // Read before the next frame, so gravity has added nothing yet. The -1 for a missing
        // pelvis fails the check on unit.
        const float speed = pelvis ? glm::length(pelvis->Velocity()) : -1.0f;
        h.Step();
        // It does not go with the enemy, so it is removed here to keep it from the next one
        // spawned in the same place.
        engine::Object::Destroy(ragdoll);
        h.Step();
        return speed;
    };
    // 15 / 15 is a strength of exactly 1, the measure for the other cases.
    const float unit = pelvisSpeed(true, 15);
    ASSERT_GT(unit, 0.0f);
    struct Case {
        bool ejection;
        int force;
        float strength;
    };
    // Strength is force / 15 in whole numbers: 29 gives 1, 14 gives 0, 30 gives 2 and 1000 gives
    // 66. Without ejection it is 0 however large the force.
    for (const Case c : {Case{true, 29, 1}, Case{true, 14, 0}, Case{true, 10, 0}, Case{true, 30, 2},
                         Case{true, 1000, 66}, Case{false, 1000, 0}}) {
        SCOPED_TRACE(c.force);
        EXPECT_NEAR(pelvisSpeed(c.ejection, c.force), unit * c.strength, unit * 1e-3f);
    }
}

TEST_F(EnemyFixture, TheRagdollStaysUnderTheMapWhereTheBodyStoodWithItsPose) {
    Floor(YARD);
    Enemy* e = Spawn(YARD, "EnemyFist", 40.0f);
    engine::Transform* arm = e->GetTransform()->Find("Pelvis/Spine/ArmR");
    e->animator()->Stop(); // hold a pose of our own
    arm->SetLocalEulerAngles({-90, 0, 0});
    // World position of the posed arm, noted while the enemy still exists to compare with the
    // ragdoll's arm.
    const glm::vec3 armAt = arm->Position();
    engine::GameObject* ragdoll = e->ragdoll.Get();
    const glm::quat turn = e->GetTransform()->Rotation();

    e->Die(false, 0, YARD);
    EXPECT_TRUE(ragdoll->ActiveSelf());
    EXPECT_EQ(ragdoll->GetTransform()->Parent(), game->map()->GetTransform());
    EXPECT_LT(glm::distance(ragdoll->GetTransform()->Position(), YARD), 1e-4f);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_GT(std::abs(glm::dot(ragdoll->GetTransform()->Rotation(), turn)), 0.9999f);
    engine::Transform* ragdollArm = ragdoll->GetTransform()->Find("Pelvis/Spine/ArmR");
    ASSERT_NE(ragdollArm, nullptr);
    EXPECT_LT(glm::distance(ragdollArm->Position(), armAt), 1e-4f);
    EXPECT_FALSE(ragdoll->GetComponentsInChildren<engine::Rigidbody>().empty());
    h.Step();
    // The enemy's own object is gone after one frame while its ragdoll remains.
    EXPECT_EQ(h.Find("EnemyFist(Clone)"), nullptr);
    EXPECT_NE(game->map()->GetTransform()->Find(ragdoll->Name()), nullptr) << "it goes away with the map";
}

TEST_F(EnemyFixture, ASecondDeathInTheSameFrameCriesNoMoreAndLeavesTheStepOnce) {
    PlayLanded();
    Enemy* e = MapEnemy();
    // Kept from before the death, because the map moves on when its last enemy leaves.
    Step* step = game->map()->steps[0].Get();
    h.Audio().Clear();
    e->Die(true, 30, e->GetTransform()->Position());
    // A second way to die in the same frame, before the object is gone. It must add neither a cry
    // nor another removal from the step.
    e->Destructible(true, 30, e->GetTransform()->Position());
    EXPECT_EQ(Plays("DeathMan"), 1);
    h.Step();
    EXPECT_TRUE(step->enemies.empty());
    EXPECT_EQ(game->map()->actualStep(), 1) << "the step ended once";
    // The win follows the last enemy by a second, so the state is read shortly after that.
    h.StepSeconds(1.1);
    EXPECT_EQ(game->state(), States::Win);
}

TEST_F(EnemyFixture, FallingBelowMinus5DuringPlayLeavesTheStepAndTheLastOneWinsASecondLater) {
    PlayLanded();
    Enemy* e = MapEnemy();
    h.Audio().Clear();
    // Half a unit below the limit of -5, so the next frame already treats it as fallen.
    e->GetTransform()->SetPosition({0, -5.5f, 0});
    h.Step();
    EXPECT_TRUE(game->map()->steps[0]->enemies.empty());
    EXPECT_EQ(Plays("Punch"), 0) << "no death sequence";
    EXPECT_EQ(Plays("DeathMan"), 1) << "but its cry";
    // Together with the wait below this brackets the one-second delay: still playing at 0.9, won
    // by 1.1.
    h.StepSeconds(0.9);
    EXPECT_EQ(game->state(), States::Playing);
    h.StepSeconds(0.2);
    EXPECT_EQ(game->state(), States::Win);
}

TEST_F(EnemyFixture, AnEnemyWalkedOffTheEdgeCriesAndLeavesAPuffWhereItWentOver) {
    game->SetState(States::Playing);
    // The same wait as in PlayLanded(), but the player stays on here, since the laser has to hold
    // the enemy for the key to move it.
    h.StepSeconds(2.1);
    Enemy* e = MapEnemy();
    ASSERT_EQ(player()->Target(), e) << "the first enemy stands under the laser at landing";
    const float ground = e->GetTransform()->Position().y;
    h.Audio().Clear();
    // Forward, held on the keyboard, until it has dropped out of the level.
    engine::Input::KeyDown(engine::Key::W);
    // Gives up after 600 frames, so an enemy that never falls fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 60 * 10 && !game->map()->steps[0]->enemies.empty(); ++i)
        h.Step();
    // Released before the first fatal check, which would return from the test with the key still
    // down.
    engine::Input::KeyUp(engine::Key::W);
    ASSERT_TRUE(game->map()->steps[0]->enemies.empty()) << "it never fell";
    h.Step();
    EXPECT_EQ(Plays("DeathMan"), 1);
    engine::GameObject* puff = nullptr;
    const engine::Transform* level = game->map()->GetTransform();
    // Looks only at direct children of the map, so a puff placed elsewhere in the scene is not
    // found.
    for (size_t i = 0; i < level->ChildCount(); ++i)
        if (level->Child(i)->GetGameObject()->Name().starts_with("Puff"))
            puff = level->Child(i)->GetGameObject();
    ASSERT_NE(puff, nullptr) << "a puff in the level";
    EXPECT_NEAR(puff->GetTransform()->Position().y, ground, 0.6f)
        << "at the edge, not down where it vanished";
    h.StepSeconds(1.2);
    ASSERT_EQ(game->state(), States::Win);
    // The win celebrates: its sound, and confetti over whichever screen follows it.
    EXPECT_EQ(Plays("Win"), 1);
    // Summed over the Confetti components under the canvas, so it does not matter which screen
    // shows them.
    int flying = 0;
    for (Confetti* c : h.Find("Canvas")->GetComponentsInChildren<Confetti>(false))
        flying += c->Flying();
    EXPECT_GT(flying, 20);
}

TEST_F(EnemyFixture, AnEnemyDestroyedOutsidePlayLeavesItsStepsListAlone) {
    Step* step = game->map()->steps[0].Get();
    // Play has not begun here, so the removal must not count as a defeated enemy.
    engine::Object::Destroy(MapEnemy()->GetGameObject());
    h.Step();
    // The entry itself stays in the list even though its enemy is destroyed.
    EXPECT_EQ(step->enemies.size(), 1u);
    EXPECT_EQ(game->map()->currentStep(), nullptr) << "no step was ended";
}

TEST_F(EnemyFixture, TheAttacksHitLosesOnlyForAnAwakeEnemyInItsBrainsHands) {
    struct Case {
        const char* what;
        bool controlled;
        bool brain;
        bool loses;
    };
    for (const Case c : {Case{"awake, free", false, true, true}, Case{"asleep", false, false, false},
                         Case{"held", true, false, false}}) {
        SCOPED_TRACE(c.what);
        // An earlier row may have ended in Lose, and its enemy was changed, so each row starts
        // over from the home state.
        game->SetState(States::Home); // a fresh map
        h.Step(2);
        PlayLanded();
        Enemy* e = MapEnemy();
        // Applies to the held row too, whose brain is therefore off before the enemy is taken.
        if (!c.brain) e->aiEnemy()->SetEnabled(false);
        if (c.controlled) e->StartControlled();
        h.Audio().Clear();
        // Called directly in place of the clip's hit frame. The punch sounds in all three rows,
        // and only the loss depends on the enemy's condition.
        e->Damage();
        EXPECT_EQ(Plays("Punch"), 1);
        EXPECT_EQ(game->state(), c.loses ? States::Lose : States::Playing);
    }
}

TEST_F(EnemyFixture, AnAttackBegunBeforeTheLaserTookTheEnemyNeverLosesTheLevel) {
    PlayLanded();
    Enemy* e = MapEnemy();
    e->Attack();
    h.StepSeconds(0.2); // the attack clip has started
    // Taken in the middle of the swing, so the clip's hit would come while the enemy is held.
    e->StartControlled();
    h.StepSeconds(1.5); // past its hit frame
    EXPECT_EQ(game->state(), States::Playing);
}

TEST_F(EnemyFixture, AHeldInteractionDecidesWhichOrdersAreAllowed) {
    Enemy* e = SpawnOnFloor();
    for (PlayerActions a : {PlayerActions::None, PlayerActions::Jump, PlayerActions::Interact})
        EXPECT_TRUE(e->IsActionAllowed(a)) << "nothing held";
    auto* held = e->GetGameObject()->AddComponent<FakeHeld>();
    // Jump is left out of the mask on purpose, so that one real order is refused while Interact
    // passes.
    held->allowed = static_cast<int>(PlayerActions::Move) | static_cast<int>(PlayerActions::Interact);
    e->interactionController->SetLastInteraction(held);
    // None has no bit in common with the mask, so it is refused now although it was allowed with
    // nothing held.
    EXPECT_FALSE(e->IsActionAllowed(PlayerActions::None));
    EXPECT_FALSE(e->IsActionAllowed(PlayerActions::Jump));
    EXPECT_TRUE(e->IsActionAllowed(PlayerActions::Interact));
}

TEST_F(EnemyFixture, TheAnimatorIsFedTheFlatVelocityInTheEnemysFrameCappedAtOne) {
    Enemy* e = SpawnOnFloor("EnemyFist", 90.0f);
    e->StartControlled();
    e->GetComponent<engine::LookAtConstraint>()->SetEnabled(false); // keep the quarter turn
    // The velocity is set again before each frame so that physics cannot wear it down, and 60
    // frames give the animator's values time to settle.
    for (int i = 0; i < 60; ++i) {
        e->rb()->SetVelocity({0, 4, 6}); // world +z is the enemy's left
        h.Step();
    }
    // Facing +x, the enemy has its right along world -z, so 6 along +z reads as left and is capped
    // at -1. The upward 4 shows up in neither value.
    EXPECT_NEAR(e->animator()->GetFloat("Direction"), -1.0f, 0.01f);
    EXPECT_NEAR(e->animator()->GetFloat("Speed"), 0.0f, 0.01f) << e->GetTransform()->EulerAngles().y;
}

TEST_F(EnemyFixture, TheSwingSoundIsOneOfFourSwipes) {
    Enemy* e = SpawnOnFloor("EnemySword");
    auto* sound = e->GetComponent<EnemySound>();
    // If the four clips are drawn evenly, 40 swings miss a given one with a chance of 0.75^40,
    // about 1 in 100,000.
    for (int i = 0; i < 40; ++i) {
        sound->SoundSwordSwipe();
        h.StepSeconds(0.05);
    }
    // Five slots so the clip number can be the index. Clips count from 1, so slot 0 stays unused.
    std::vector<int> seen(5, 0);
    for (const auto& p : h.Audio().Plays()) {
        ASSERT_TRUE(p.clip.starts_with("SwordSwipe")) << p.clip;
        // "SwordSwipe" is 10 characters long, so the rest of the name is the number: SwordSwipe3
        // gives 3.
        const int n = std::stoi(p.clip.substr(10));
        ASSERT_TRUE(n >= 1 && n <= 4) << p.clip;
        ++seen[static_cast<size_t>(n)];
        EXPECT_FLOAT_EQ(p.volume, 1.0f);
    }
    for (int n = 1; n <= 4; ++n)
        EXPECT_GT(seen[static_cast<size_t>(n)], 0) << n;
}
