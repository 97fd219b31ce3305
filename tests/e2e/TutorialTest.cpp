// Level 1 as a new player meets it, through pointer and key events only: holding forward
// walks the held enemy off the far edge, and a small swipe at the start loses nothing.
#include "game/Links.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

using namespace Holvane;
using States = Game::States;

namespace {

// Where Play sits and where a swipe starts, in pixels of the 1248 x 2688 reference screen.
const engine::Vector2 PLAY{624, 1050};
const engine::Vector2 SKY{624, 2000};
// A pan turns the controller by a tenth of a degree per reference pixel.
constexpr float PIXELS_PER_DEGREE = 10.0f;

struct Tutorial : ::testing::Test {
    engine::test::Harness h;
    engine::RecordingAdMediationService mediation;
    Game* game = nullptr;
    Player* player = nullptr;

    void SetUp() override {
        game = game_test::StartGameScene(h, {.level = 1, .referenceScreen = true});
        ASSERT_NE(game, nullptr);
        player = h.Find("Player")->GetComponent<Player>();
        Tap(PLAY);
        ASSERT_EQ(game->state(), States::Playing);
        // The controller jumps onto the step; the laser works again once it has landed.
        for (double t = 0; t < 4.0 && !player->Enabled(); t += h.Dt())
            h.Step();
        ASSERT_TRUE(player->Enabled());
        h.Step();
    }
    void Tap(engine::Vector2 at) {
        engine::Input::PointerDown(0, at);
        h.Step();
        engine::Input::PointerUp(0, at);
        h.Step();
    }
    // A swipe of `degrees` to the side, over a few frames as a finger would make it.
    void Swipe(float degrees) {
        engine::Vector2 at = SKY;
        engine::Input::PointerDown(0, at);
        h.Step();
        for (int i = 0; i < 5; ++i) {
            at.x += degrees * PIXELS_PER_DEGREE / 5.0f;
            engine::Input::PointerMove(0, at);
            h.Step();
        }
        engine::Input::PointerUp(0, at);
        h.Step();
    }
    // Holds W until the level ends or `seconds` have passed.
    void HoldForward(double seconds) {
        engine::Input::KeyDown(engine::Key::W);
        for (double t = 0; t < seconds && game->state() == States::Playing; t += h.Dt())
            h.Step();
        engine::Input::KeyUp(engine::Key::W);
        h.Step();
    }
};

} // namespace

TEST_F(Tutorial, HoldingForwardWalksTheHeldEnemyOffTheEdgeAndWins) {
    EXPECT_NE(player->Target(), nullptr) << "the enemy straight ahead is held at landing";
    EXPECT_TRUE(game->menuGame->tutorialWalk->ActiveInHierarchy()) << "the hint says to hold forward";
    HoldForward(4.0);
    EXPECT_EQ(game->state(), States::Win);
}

TEST_F(Tutorial, ATenDegreeSwipeAtTheStartFreesTheEnemyButLeavesTimeToTakeItBack) {
    Swipe(10.0f);
    EXPECT_EQ(player->Target(), nullptr) << "the swipe took the laser off the enemy";
    // The freed enemy walks up; the player looks at it for a second and a half.
    h.StepSeconds(1.5);
    ASSERT_EQ(game->state(), States::Playing);
    Swipe(-10.0f);
    EXPECT_NE(player->Target(), nullptr) << "swiping back takes it again";
    // Held by a laser that now follows it, it walks on over the edge until W is let go.
    HoldForward(1.5);
    h.StepSeconds(3.0);
    EXPECT_EQ(game->state(), States::Win);
}
