/*
 * Drives one enemy's brain through its idle, chasing and attack states and checks both the state
 * and the navigation agent it steers. The fixture starts the real game scene, lets the first step
 * land and switches the player off. Most tests then place enemy and controller at a chosen
 * distance and run a single frame, so each expectation is about what one tick decides. The last
 * test places nothing and lets the scene play out until the enemy's hit loses the level.
 */
#include "Links.h"

#include "Src/Scripts/AI/AIEnemy.h"
#include "Src/Scripts/AI/AttackState.h"
#include "Src/Scripts/AI/ChasingState.h"
#include "Src/Scripts/AI/IdleState.h"
#include "Src/Scripts/AI/StateMachine.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Player/Character.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Resources.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/testing/Harness.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <string>

using namespace Holvane;
using States = Game::States;

namespace {

// Map0's one enemy, awake on the landed first step, with the laser off so it stays free.
struct BrainFixture : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;
    Enemy* enemy = nullptr;
    AIEnemy* brain = nullptr;

    void SetUp() override {
        game = game_test::StartGameScene(h, {.level = 1, .playSeconds = 2.1});
        ASSERT_NE(game, nullptr);
        // Let go first, then switch off: the enemy must be free, and a disabled player cannot take
        // it again.
        player()->LoseTarget();
        player()->SetEnabled(false);
        enemy = game->map()->steps[0]->enemies[0].Get();
        ASSERT_NE(enemy, nullptr);
        brain = enemy->aiEnemy();
        ASSERT_TRUE(brain && brain->Enabled());
        ASSERT_NE(brain->stateMachine(), nullptr);
    }

    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    engine::Transform* Controller() const { return player()->character->GetTransform(); }
    engine::NavMeshAgent* Agent() const { return brain->navAgent.Get(); }
    // True only while the current state is an S, since the cast gives null for other types.
    template <class S> bool In() const { return dynamic_cast<S*>(brain->stateMachine()->currentState()); }

    // One frame whose tick sees the controller exactly `distance` from the brain. Whole
    // coordinates on one axis keep the distance exact.
    void TickAt(float distance) {
        // The enemy is put back each time because the chase may have moved it. At distance 3.5 the
        // controller lands at z = 2 - 3.5 = -1.5.
        enemy->GetTransform()->SetPosition({0, 0, 2});
        Controller()->SetPosition({0, 0, 2 - distance});
        h.Step();
    }
    bool AttackAsked() const {
        engine::Animator* a = enemy->animator();
        // Any of three signs counts, because the frame may already have carried the request into a
        // transition or into the attack state itself.
        return a->GetBool("Attack") || a->IsInTransition() || a->CurrentState() == "Attack";
    }
};

} // namespace

TEST_F(BrainFixture, ABrainAttacksAtExactlyItsRangeAndChasesAHairBeyond) {
    EXPECT_FLOAT_EQ(enemy->range, 3.0f);
    // Starts outside the range of 3, so the next tick has a real change from chase to attack to
    // make.
    TickAt(3.5f);
    ASSERT_TRUE(In<ChasingState>());
    EXPECT_FALSE(Agent()->IsStopped());

    TickAt(3.0f);
    EXPECT_TRUE(In<AttackState>());
    EXPECT_TRUE(Agent()->IsStopped()) << "stopped in the tick it came in range";
    EXPECT_TRUE(AttackAsked()) << "and the first attack is asked in that tick";

    TickAt(3.0001f);
    EXPECT_TRUE(In<ChasingState>());
    EXPECT_FALSE(Agent()->IsStopped()) << "resumed in the tick it left the range";
    const glm::vec3 destination = Agent()->Destination();
    EXPECT_NEAR(destination.x, 0.0f, 0.05f);
    EXPECT_NEAR(destination.z, 2.0f - 3.0001f, 0.05f) << "and sent after the controller in that tick";
}

TEST_F(BrainFixture, WhenPlayEndsTheBrainStopsWhereItStandsAndStaysIdleWithTheControllerInReach) {
    TickAt(2.0f);
    ASSERT_TRUE(In<AttackState>());
    game->Lose();
    TickAt(2.0f);
    EXPECT_TRUE(In<IdleState>());
    EXPECT_FALSE(Agent()->IsStopped()) << "the attack resumes its agent on the way out";
    // The agent is running again, so what holds the enemy in place is a destination equal to its
    // own position, z = 2.
    const glm::vec3 destination = Agent()->Destination();
    EXPECT_NEAR(destination.x, 0.0f, 0.05f);
    EXPECT_NEAR(destination.z, 2.0f, 0.05f);

    // Nothing leaves idle: the controller in reach asks for no attack.
    TickAt(1.0f);
    EXPECT_TRUE(In<IdleState>());
    EXPECT_FALSE(Agent()->IsStopped());
}

TEST_F(BrainFixture, SwitchedOffTheBrainFreezesItsStateAndItsAgentAndGoesOnFromThereWhenOn) {
    TickAt(2.0f);
    ASSERT_TRUE(In<AttackState>());
    // Kept as a pointer, so the checks below prove that it is the same state object and not merely
    // another attack.
    IState* attacking = brain->stateMachine()->currentState();
    brain->SetEnabled(false);
    EXPECT_FALSE(Agent()->Enabled());
    TickAt(8.0f); // out of range, but no tick runs
    EXPECT_EQ(brain->stateMachine()->currentState(), attacking);

    brain->SetEnabled(true);
    EXPECT_TRUE(Agent()->Enabled());
    // Back in range before the first tick after waking, so that tick has no reason to leave the
    // attack.
    TickAt(2.0f);
    EXPECT_EQ(brain->stateMachine()->currentState(), attacking);
}

TEST_F(BrainFixture, TheChaseFollowsTheControllerThatReplacedTheOneItStartedWith) {
    auto special = engine::Resources::Load<engine::Template>("Gamepads/Special1");
    ASSERT_NE(special, nullptr);
    player()->ChangeCharacterSpecial(special);
    // Controller() looks the character up on each call, so this moves the replacement. A chase
    // still tied to the first controller would head somewhere else.
    Controller()->SetPosition({1, 1.5f, 1});
    h.Step();
    ASSERT_TRUE(In<ChasingState>());
    const glm::vec3 destination = Agent()->Destination();
    EXPECT_NEAR(destination.x, 1.0f, 0.05f);
    EXPECT_NEAR(destination.z, 1.0f, 0.05f);
}

TEST_F(BrainFixture, AnEnemyInRangeOfTheLandedControllerWalksUpAndItsHitLosesTheLevel) {
    h.StepSeconds(6.0);
    EXPECT_EQ(game->state(), States::Lose);
}
