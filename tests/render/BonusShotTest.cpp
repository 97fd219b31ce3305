// The bonus powers as the player sees them, drawn off screen: the extra button wearing the
// bonus's icon, and what each power puts in the level. The pictures stay in the temporary
// folder's holvane-bonus-shots.
#include "game/Links.h"

#include "Src/Packages/Scripts/BonusModule.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Display.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ranges>
#include <string>

using namespace Holvane;

namespace {

// The pixel counts expected below belong to this window size; another size changes how many pixels
// each part covers.
constexpr int W = 468;
constexpr int H = 1008;

// Holds one window and one game scene. Tests call Start themselves instead of relying on SetUp,
// because the controller level and bonus differ and one test starts the scene four times.
class BonusShot : public ::testing::Test {
protected:
    engine::test::Harness h{1.0 / 60.0};
    engine::RecordingAdMediationService mediation;
    engine::Display display;

    // Brings the game to the point where a power can be used: window, scene, unlocked bonus, play
    // state, landing, then a target. Each stage needs the one before it.
    void Start(int gamepadLevel, const char* bonusKey) {
        engine::DisplayOptions options;
        options.window = {.width = W, .height = H, .vsync = false, .hidden = true};
        ASSERT_TRUE(display.Start(options)) << "no offscreen OpenGL context (scripts/setup installs one)";
        ASSERT_NE(game_test::StartGameScene(h, {.level = 1, .gamepadLevel = gamepadLevel, .frames = 3}),
                  nullptr);
        BonusModule::UnlockBonus(bonusKey, 2);
        game().SetState(Game::States::Playing);
        // At 1/60 s a step this is 132 steps of game time, not real waiting.
        h.StepSeconds(2.2); // the controller lands on the first step
        // The step must hold at least one enemy, since front() on an empty list is undefined.
        Enemy* first = game().map()->currentStep()->enemies.front().Get();
        // Turning the character does the aiming, and the next step lets Player take up what it
        // points at. Without that step Target() would still reflect the old direction.
        player().character->GetTransform()->LookAt(first->lookPoint->Position());
        h.Step();
        ASSERT_NE(player().Target(), nullptr);
    }
    // The second test has already stopped the display by the time this runs, so Stop must accept a
    // repeated call.
    void TearDown() override { display.Stop(); }

    // Looked up afresh on each call, because a pointer kept across Runtime::Reset would refer to
    // the previous scene.
    Game& game() { return *h.Find("Game")->GetComponent<Game>(); }
    Player& player() { return *h.Find("Player")->GetComponent<Player>(); }
    // Sums the three channel differences and ignores alpha. A change of 0.05, 0.03 and 0.03 gives
    // 0.11 and counts; 0.03 in each gives 0.09 and does not.
    static bool Differs(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
    }
    // Draws the current state without advancing the game, so two shots in a row differ only by
    // what was switched between them. A repeated name overwrites its picture, as "no-icon" does on
    // each round.
    engine::Image Shot(const std::string& name) {
        display.RenderFrame();
        engine::Image image = display.Capture();
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "holvane-bonus-shots";
        std::filesystem::create_directories(dir);
        image.WritePng((dir / (name + ".png")).string());
        return image;
    }
};

} // namespace

TEST_F(BonusShot, TheExtraButtonWearsEachBonusIcon) {
    Start(2, "BLACK_HOLE"); // the controller that also carries the meteor button
    Character& pad = *player().character;
    engine::SpriteRenderer* icon = pad.ActionExtraSprite.Get();
    ASSERT_NE(icon, nullptr);
    for (const char* key : {"BLACK_HOLE", "LIGHTNING", "METEOR", "SPIKE_BALL"}) {
        SCOPED_TRACE(key);
        // Start names only BLACK_HOLE, so each round picks the bonus by key and activates it
        // directly.
        for (Bonus* b :
             BonusModule::Instance()->bonuses() | std::views::transform([](auto& r) { return r.Get(); }))
            if (b->key == key) b->Activate();
        const engine::Image with = Shot(std::string("icon-") + key);
        icon->SetEnabled(false);
        const engine::Image without = Shot("no-icon");
        // Put back for the next round, whose first picture needs the icon visible.
        icon->SetEnabled(true);
        int changed = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                changed += Differs(with.At(x, y), without.At(x, y));
        // About a thumb's width on the pad at this size.
        EXPECT_GE(changed, 80) << "the icon shows";
    }
    // The key chip beside the icon is drawn, neither behind the icon nor inside the cap.
    engine::GameObject* chip = pad.ActionExtra->FindChild("KeyChip");
    ASSERT_NE(chip, nullptr);
    // The last round leaves the SPIKE_BALL icon showing, so the chip is judged beside it. A chip
    // hidden behind the icon or cap would make both pictures equal and the count 0.
    const engine::Image with = Shot("key-chip");
    chip->SetActive(false);
    const engine::Image without = Shot("no-key-chip");
    int changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            changed += Differs(with.At(x, y), without.At(x, y));
    EXPECT_GE(changed, 60) << "the chip shows";
}

TEST_F(BonusShot, EachPowerShowsWhereTheEnemyStood) {
    struct Case {
        const char* key;
        // Game time between using the power and taking the picture: 0.3 is 18 steps, 1.6 is 96.
        double seconds;
    };
    for (const Case c :
         {Case{"BLACK_HOLE", 0.6}, Case{"SPIKE_BALL", 0.6}, Case{"LIGHTNING", 0.3}, Case{"METEOR", 1.6}}) {
        const char* key = c.key;
        SCOPED_TRACE(key);
        // Each power gets a new window and scene, so effects left by the previous one cannot add
        // to its count.
        Start(1, key);
        const engine::Image before = Shot(std::string(key) + "-before");
        player().ActionExtra();
        h.StepSeconds(c.seconds);
        const engine::Image after = Shot(std::string(key) + "-after");
        int changed = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                changed += Differs(before.At(x, y), after.At(x, y));
        // 1500 of the picture's 471,744 pixels is about 0.3 percent.
        EXPECT_GE(changed, 1500) << "a power the size of an enemy";
        display.Stop();
        // Clears the old scene after its window is gone, so that the next Start builds from
        // nothing.
        engine::Runtime::Reset();
    }
}
