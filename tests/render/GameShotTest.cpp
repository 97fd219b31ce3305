// The game as the player first sees it, drawn off screen: the home screen over the map, then
// play with the controller, an enemy under the laser and the beam.
#include "game/Links.h"

#include "support/UiPixelBounds.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Display.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Holvane;

namespace {

constexpr int W = 312;
constexpr int H = 672;

// Holds one window with level 1 loaded and left on the home screen; a test that needs play changes
// the state itself.
class GameShot : public ::testing::Test {
protected:
    engine::test::Harness h{1.0 / 60.0};
    engine::RecordingAdMediationService mediation;
    engine::Display display;

    // The display starts before the scene. If either assertion fails, gtest skips the test body
    // but still runs TearDown.
    void SetUp() override {
        engine::DisplayOptions options;
        options.window = {.width = W, .height = H, .vsync = false, .hidden = true};
        ASSERT_TRUE(display.Start(options)) << "no offscreen OpenGL context (scripts/setup installs one)";
        ASSERT_NE(game_test::StartGameScene(h, {.level = 1, .frames = 3}), nullptr);
    }
    void TearDown() override { display.Stop(); }

    Game& game() { return *h.Find("Game")->GetComponent<Game>(); }
    Player& player() { return *h.Find("Player")->GetComponent<Player>(); }
    // Renders without stepping the game, so switching one object between two calls is the only
    // cause of a difference.
    engine::Image Shot() {
        display.RenderFrame();
        return display.Capture();
    }
    static bool Differs(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
    }
};

} // namespace

TEST_F(GameShot, HomeShowsTheLevelAndThePlayButtonOverTheMap) {
    const engine::Image shot = Shot();
    // Window units and picture pixels must agree, because the positions from PixelBounds are used
    // below as indexes into the picture.
    ASSERT_EQ(shot.Width(), W);
    const glm::vec2 play =
        test_support::PixelBounds(game().menuHome->bPlay->GetComponent<engine::UiImage>()).Center();
    // Left of the word, right of the icon: the button's own green.
    const engine::Color button = shot.At(static_cast<int>(play.x) - 20, static_cast<int>(play.y) + 20);
    // Loose bounds on the channels check that green dominates without fixing an exact shade.
    EXPECT_GT(button.g, 0.6f);
    EXPECT_LT(button.r, 0.4f);
    // Rows count upwards, so Min is the lower-left corner, and adding 8 to both coordinates moves
    // inside the panel, clear of its edge.
    const glm::vec2 level =
        test_support::PixelBounds(
            game().menuHome->GetGameObject()->FindChild("LevelPanel")->GetComponent<engine::UiImage>())
            .Min();
    const engine::Color panel = shot.At(static_cast<int>(level.x) + 8, static_cast<int>(level.y) + 8);
    EXPECT_LT(panel.r + panel.g + panel.b, 0.8f) << "the dark panel under the level number";
    // Row 0 is the bottom, so H - 3, which is 669, lies just under the top edge.
    const engine::Color sky = shot.At(W / 2, H - 3);
    EXPECT_GT(sky.b, sky.r) << "the sky at the top";
}

TEST_F(GameShot, PlayShowsTheControllerTheHeldEnemyAndTheBeam) {
    game().SetState(Game::States::Playing);
    // Waits at most 180 steps, 3 seconds of game time, and leaves as soon as a target is held. The
    // limit turns a laser that never finds an enemy into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 180 && !player().Target(); ++i)
        h.Step();
    ASSERT_NE(player().Target(), nullptr) << "the laser holds the enemy of the first step";
    h.Step(10);
    const engine::Image shot = Shot();

    // Each part's pixels are those that change when it alone is taken out of the picture; a
    // held enemy may wear its controlled colours, so only the beam must be red.
    struct Part {
        const char* name;
        std::function<void(bool)> show;
        int atLeast;
        bool red;
    };
    // No step runs from here to the end, so each picture shows the same moment as shot. The
    // lambdas below capture these pointers by reference and are called only while they are in
    // scope.
    engine::LineRenderer* beam = player().AimLine();
    ASSERT_NE(beam, nullptr);
    engine::GameObject* enemy = player().Target()->GetGameObject();
    engine::GameObject* controller = player().character->GetGameObject();
    for (const Part& part : {Part{"beam", [&](bool on) { beam->SetEnabled(on); }, 20, true},
                             Part{"enemy", [&](bool on) { enemy->SetActive(on); }, 300, false},
                             Part{"controller", [&](bool on) { controller->SetActive(on); }, 300, false}}) {
        // Hidden for one picture and restored at once, so that exactly one part is missing from
        // each comparison.
        part.show(false);
        const engine::Image without = Shot();
        part.show(true);
        int changed = 0, red = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The colour comes from the complete picture, so it is the part's own and not what
                // lies behind it.
                const engine::Color c = shot.At(x, y);
                if (!Differs(c, without.At(x, y))) continue;
                ++changed;
                // Red must lead both other channels by more than 0.15: (0.8, 0.5, 0.5) counts,
                // (0.8, 0.7, 0.5) does not.
                red += c.r > c.g + 0.15f && c.r > c.b + 0.15f;
            }
        EXPECT_GE(changed, part.atLeast) << part.name;
        if (part.red) {
            // Requires more than half: of 20 changed pixels, 11 red ones pass (22 > 20) and 10 do
            // not.
            EXPECT_GT(red * 2, changed) << part.name << " is mostly red";
        }
    }
}
