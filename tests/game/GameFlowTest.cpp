/*
 * Plays the game scene from Home through play to a win or a loss and checks the map, the
 * controller's jumps, the listeners, the sounds and the saved level. Tests on the fixture call
 * Start first, then mostly PlayAndLand to reach the first step and KillStep to clear one. Timed
 * events are bracketed: the clock is stepped to just before the expected moment, then just past
 * it. The remaining tests load a scene without maps or put the resume timer on an object of its
 * own.
 */
#include "Links.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/InterAfterPause.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Menus/AMenu.h"
#include "Src/Scripts/Player/Character.h"

#include "Zelmark/Scripts/HVBootstrapper.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/TempStore.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Holvane;
using game_test::Links;
using States = Game::States;

namespace {

struct GameFlow : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;

    // The result goes into a field because gtest's ASSERT macros work only in functions returning
    // void. It must run before the other helpers, which all read through game.
    void Start(int level) {
        game = game_test::StartGameScene(h, {.level = level});
        ASSERT_NE(game, nullptr);
    }
    // Read afresh on each call, since going back to Home replaces the map and a pointer kept from
    // earlier would refer to the old one.
    Map* map() const { return game->map(); }
    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    glm::vec3 Controller() const { return player()->character->GetTransform()->Position(); }
    // The index must name an existing step of the current map; nothing here checks it.
    glm::vec3 StepPos(int i) const {
        return map()->steps[static_cast<size_t>(i)]->GetTransform()->Position();
    }
    // Playing, and on the first step with its enemies awake.
    void PlayAndLand() {
        game->SetState(States::Playing);
        // The jump takes about two seconds, and the laser is switched on when it lands; the extra
        // tenth steps past that moment.
        h.StepSeconds(2.1);
        ASSERT_TRUE(player()->Enabled());
    }
    void KillStep(int i) {
        // Loops over a copy, so the step's own list may change while its enemies are being
        // destroyed.
        for (auto& e : std::vector(map()->steps[static_cast<size_t>(i)]->enemies))
            engine::Object::Destroy(e->GetGameObject());
        // Destroy takes effect when the frame ends, so a step is needed before the deaths count.
        h.Step();
    }
};

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_LT(glm::distance(a, b), 1e-3f) << a.x << "," << a.y << "," << a.z;
}

} // namespace

TEST_F(GameFlow, HomeLoadsTheSavedLevelsMapAndPlacesTheControllerTurnedLikeTheFirstStep) {
    Start(3);
    EXPECT_EQ(game->state(), States::Home);
    EXPECT_EQ(map()->GetGameObject()->Name(), "Map2");
    EXPECT_EQ(map()->GetTransform()->Parent(), game->GetTransform());
    // At Home the controller waits one unit along z from its place on the step. After the jump the
    // same check expects 0 there.
    ExpectNear(Controller(), StepPos(0) + glm::vec3(0, 1.5f, 1));
    glm::quat turn = map()->steps[0]->GetTransform()->Rotation();
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped; a value near 1 means equal turns.
    EXPECT_GT(std::abs(glm::dot(player()->character->GetTransform()->Rotation(), turn)), 0.9999f);
    EXPECT_EQ(map()->currentStep(), nullptr);

    game->SetState(States::Playing);
    EXPECT_EQ(map()->actualStep(), 0);
    EXPECT_FALSE(player()->Enabled());
    h.StepSeconds(1.0);
    EXPECT_FALSE(player()->Enabled()) << "the laser stays off during the jump";
    // Together with the second before it this makes 2.1 seconds, just past the landing.
    h.StepSeconds(1.1);
    ExpectNear(Controller(), StepPos(0) + glm::vec3(0, 1.5f, 0));
    EXPECT_TRUE(player()->Enabled());
    for (auto& e : map()->steps[0]->enemies)
        // The laser may already hold one; its brain stays off while it is held.
        EXPECT_TRUE(e->IsBrainOn() || e->IsControlled()) << e->Name();
}

TEST_F(GameFlow, AClearedStepMovesOnOneGameSecondLaterAndTheLastWinsASecondAfterItsLastDeath) {
    Start(2); // two steps
    PlayAndLand();
    KillStep(0);
    // The index moves on as soon as the step is cleared; the controller itself follows a second
    // later.
    EXPECT_EQ(map()->actualStep(), 1);
    glm::vec3 landed = Controller();

    // Three real seconds pass with game time stopped. The controller must stay put, which shows
    // that the wait is counted in game time.
    engine::Time::SetTimeScale(0.0f);
    h.StepSeconds(3.0);
    engine::Time::SetTimeScale(1.0f);
    ExpectNear(Controller(), landed);
    h.StepSeconds(0.9);
    EXPECT_TRUE(player()->Enabled());
    // 0.9 and 0.2 make 1.1 seconds, so the one-second wait ends between the two checks.
    h.StepSeconds(0.2);
    EXPECT_FALSE(player()->Enabled()) << "the jump to the next step has started";
    h.StepSeconds(2.1);
    ExpectNear(Controller(), StepPos(1) + glm::vec3(0, 1.5f, 0));

    KillStep(1);
    // After the last step there is no current one at once, yet the state stays Playing until the
    // second is over.
    EXPECT_EQ(map()->currentStep(), nullptr);
    h.StepSeconds(0.9);
    EXPECT_EQ(game->state(), States::Playing);
    h.StepSeconds(0.2);
    EXPECT_EQ(game->state(), States::Win);
}

TEST_F(GameFlow, AStepEndedWhileACallWasPendingActivatesOnce) {
    Start(2);
    PlayAndLand();
    // Stands in for a jump already waiting. Ending the step must replace it with a new one-second
    // wait, so at 0.6 seconds nothing has happened and at 1.1 the jump has begun.
    map()->Invoke("NextStep", 0.3f);
    map()->steps[0]->EndStep();
    h.StepSeconds(0.6);
    EXPECT_TRUE(player()->Enabled()) << "the earlier call was cancelled";
    h.StepSeconds(0.5);
    EXPECT_FALSE(player()->Enabled());
}

TEST_F(GameFlow, AnEnemyThatDiedBeforePlayLeavesAStepThatEndsOnLanding) {
    Start(1);
    KillStep(0);
    // PlayAndLand cannot be used here: it asserts that the player is enabled, and on a step
    // without enemies the player stays off.
    game->SetState(States::Playing);
    h.StepSeconds(2.1);
    EXPECT_FALSE(player()->Enabled()) << "a step without enemies wakes nobody";
    h.StepSeconds(1.0);
    EXPECT_EQ(game->state(), States::Win);
}

TEST_F(GameFlow, WinRunsListenersThenBeforeWinThenClosesTheLevelAndRaisesIt) {
    Start(1);
    auto* chooser = h.Find("ResourcesManager")->GetComponent<ResourcesManager>();
    auto* kit = Zelmark::HVManager::instance();
    std::vector<std::string> seen;
    // The listener notes what is already done at the moment it is called. The saved level is still
    // 1 and the kit still open, so saving and closing must come after it.
    game->onStateChange.Subscribe([&](States s) {
        if (s == States::Win)
            seen.push_back("listener level " + std::to_string(h.Prefs().GetInt("LEVEL1")) +
                           (kit->HasGameStarted() ? " open" : " closed"));
    });
    // Runs second, while the chooser still holds its last map; that is cleared by the time the win
    // is over.
    game->OnBeforeWin.Subscribe(
        [&] { seen.push_back(chooser->mapLast() ? "before win, map kept" : "before win"); });
    PlayAndLand();
    EXPECT_TRUE(kit->HasGameStarted());
    KillStep(0);
    h.StepSeconds(1.1);

    ASSERT_EQ(game->state(), States::Win);
    EXPECT_EQ(seen, (std::vector<std::string>{"listener level 1 open", "before win, map kept"}));
    EXPECT_EQ(chooser->mapLast(), nullptr);
    EXPECT_FALSE(kit->HasGameStarted());
    EXPECT_EQ(h.Prefs().GetInt("LEVEL1"), 2);
    ASSERT_EQ(h.Audio().CountOf("Win"), 1);
    for (const auto& play : h.Audio().Plays())
        if (play.clip == "Win") {
            EXPECT_TRUE(play.pitch >= 1.0f && play.pitch <= 1.2f) << play.pitch;
        }

    // The saved level is now 2, which loads Map1; in these tests level 1 loads Map0 and level 3
    // loads Map2.
    game->SetState(States::Home);
    EXPECT_EQ(map()->GetGameObject()->Name(), "Map1");
}

TEST_F(GameFlow, LosePlaysItsSoundKeepsTheLevelAndReplaysTheSameMap) {
    Start(1);
    // Win counts during play alone: it is ignored here at Home and again below after the loss.
    game->Win();
    EXPECT_EQ(game->state(), States::Home) << "no win outside play";
    PlayAndLand();
    game->Lose();
    ASSERT_EQ(game->state(), States::Lose);
    game->Win();
    EXPECT_EQ(game->state(), States::Lose);
    EXPECT_EQ(h.Prefs().GetInt("LEVEL1"), 1);
    ASSERT_EQ(h.Audio().CountOf("Lose"), 1);
    for (const auto& play : h.Audio().Plays())
        if (play.clip == "Lose") {
            EXPECT_TRUE(play.pitch >= 0.8f && play.pitch <= 1.2f) << play.pitch;
        }
    // Kept for comparison and not followed later, as the old map is destroyed when Home loads its
    // replacement.
    Map* lost = map();
    game->SetState(States::Home);
    h.Step();
    EXPECT_NE(map(), lost);
    EXPECT_EQ(map()->GetGameObject()->Name(), "Map0");
    EXPECT_EQ(game->GetGameObject()->GetComponentsInChildren<Map>().size(), 1u) << "the old map is gone";
}

TEST_F(GameFlow, TheSameStateTwiceRunsListenersOnceAndGoneListenersAreDropped) {
    Start(1);
    std::vector<std::string> calls;
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    auto* c = engine::GameObject::Create("C");
    // Each listener is tied to an owner object and holds its own copy of the name, so it reads
    // nothing from an owner that is gone.
    for (auto* o : {a, b, c})
        game->onStateChange.Subscribe(o, [&calls, name = o->Name()](States) { calls.push_back(name); });
    // The game has listeners of its own, so the test compares against this count and expects one
    // fewer, not a fixed number.
    size_t before = game->onStateChange.Count();
    engine::Object::Destroy(b);
    h.Step();
    game->SetState(States::Playing);
    // Setting the state it already has raises nothing: the calls list would otherwise hold four
    // names.
    game->SetState(States::Playing);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(game->onStateChange.Count(), before - 1);
}

TEST_F(GameFlow, EveryPlayAsksTheInLevelScreenToSetTheControls) {
    Start(14); // a map that hides nothing
    MenuGame* screen = game->menuGame.Get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->Action1 && screen->Action2);
    EXPECT_FALSE(map()->hideAction1 || map()->hideArrows) << "this map hides nothing";
    // Must be set before play starts, as that is when the screen reads the map's wishes. Without
    // it both buttons would be shown.
    map()->hideAction2 = true;
    game->SetState(States::Playing);
    EXPECT_TRUE(screen->Action1->ActiveSelf());
    EXPECT_FALSE(screen->Action2->ActiveSelf());
}

TEST(GameReset, WithoutAnyMapTemplateNothingIsInstantiated) {
    engine::test::Harness h;
    engine::test::TempStore store;
    // The scene has a Game and its managers but offers no map, so Home is reached with a null map
    // and no child under the game.
    store.Write("Scenes/Empty.json", R"({"name": "Empty", "roots": [
        {"name": "Managers", "components": [{"type": "DataManager"}, {"type": "ResourcesManager"}]},
        {"name": "Game", "components": [{"type": "Game"}]}]})");
    ASSERT_TRUE(engine::SceneLoader::Load("Scenes/Empty"));
    h.Step(2);
    Game* game = h.Find("Game")->GetComponent<Game>();
    EXPECT_EQ(game->state(), States::Home);
    EXPECT_EQ(game->map(), nullptr);
    EXPECT_EQ(game->GetGameObject()->GetTransform()->ChildCount(), 0u);
}

TEST(InterAfterPause, TheResumeTimerCountsForegroundRealTimeAndForcesOneInterstitialWhenOut) {
    engine::test::Harness h;
    auto* object = engine::GameObject::Create("Resume");
    auto* resume = object->AddComponent<Holvane::InterAfterPause>();
    int forced = 0;
    resume->OnForcedInterstitial.Subscribe([&] { ++forced; });

    h.Pause();
    h.Resume();
    EXPECT_EQ(forced, 1) << "nothing shown yet: the first resume forces one";
    // Forcing one sets the interval back to its full 20 seconds, so the immediate second resume
    // below forces nothing.
    EXPECT_FLOAT_EQ(resume->delayOpenAd, 20.0f);
    h.Pause();
    h.Resume();
    EXPECT_EQ(forced, 1);

    // Scale 0 freezes game time, yet ten seconds still come off the interval: 20 - 10 = 10.
    engine::Time::SetTimeScale(0.0f);
    h.StepSeconds(10.0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(resume->delayOpenAd, 10.0f, 0.1f) << "real time counts while an ad holds the game";
    h.Pause();
    h.AdvanceClock(60.0);
    h.Resume();
    EXPECT_EQ(forced, 1) << "time in the background does not count";
    // Ten seconds were left and the minute away took nothing off, so 10.1 more run the interval
    // out and the next resume forces the second one.
    h.StepSeconds(10.1);
    h.Pause();
    h.Resume();
    EXPECT_EQ(forced, 2);
    EXPECT_FLOAT_EQ(resume->delayOpenAd, 20.0f);
}

// The frame after a resume carries the whole time away in its real delta; only the foreground
// seconds after it run the interval down, so a short second pause after a long one forces nothing.
TEST(InterAfterPause, OnlyForegroundSecondsAfterAResumeRunTheIntervalDown) {
    struct Case {
        double gap, foreground;
        float delayLeft;
        int forced;
    };
    // The interval is 20 seconds, so 5 in the foreground leave 15, 19.5 leave 0.5 and 12 leave 8,
    // however long the gap was. 20.5 and 25 exceed it, and the last resume then forces a second
    // one.
    for (const Case& c : {Case{60.0, 5.0, 15.0f, 1}, Case{600.0, 19.5, 0.5f, 1}, Case{0.0, 12.0, 8.0f, 1},
                          Case{60.0, 20.5, 0.0f, 2}, Case{3600.0, 25.0, 0.0f, 2}}) {
        SCOPED_TRACE("gap " + std::to_string(c.gap) + " s, then " + std::to_string(c.foreground) + " s");
        engine::test::Harness h;
        auto* resume = engine::GameObject::Create("Resume")->AddComponent<Holvane::InterAfterPause>();
        int forced = 0;
        resume->OnForcedInterstitial.Subscribe([&] { ++forced; });
        h.Step();
        h.Pause();
        h.Resume(); // the first resume forces one and restarts the interval
        h.Step();
        ASSERT_EQ(forced, 1);
        h.Pause();
        h.AdvanceClock(c.gap);
        h.Resume();
        h.StepSeconds(c.foreground);
        // The remaining delay is compared just in the cases where the interval has not run out;
        // delayLeft is not read for the others.
        if (c.forced == 1) {
            EXPECT_NEAR(resume->delayOpenAd, c.delayLeft, 0.1f);
        }
        // An interval that has run out shows itself at a resume, so one more pause is needed
        // before the final count.
        h.Pause();
        h.Resume();
        EXPECT_EQ(forced, c.forced);
    }
}

TEST_F(GameFlow, BackLeavesTheLevelOpenAndASkipAfterLoseAdvancesWithoutASecondFinish) {
    Start(1);
    auto* kit = Zelmark::HVManager::instance();
    game->SetState(States::Playing);
    game->SetState(States::Home); // Back
    EXPECT_TRUE(kit->HasGameStarted()) << "the kit keeps the level open until a later finish";
    EXPECT_EQ(h.Prefs().GetInt("LEVEL1"), 1);

    PlayAndLand();
    game->Lose();
    EXPECT_EQ(game->state(), States::Lose);
    EXPECT_FALSE(kit->HasGameStarted());
    // Sets the state directly because Win would be ignored outside play. The level still advances
    // to 2, and the kit, closed by the loss, stays closed.
    game->SetState(States::Win); // Skip on the lose screen
    EXPECT_FALSE(kit->HasGameStarted());
    EXPECT_EQ(h.Prefs().GetInt("LEVEL1"), 2);
}

TEST_F(GameFlow, TheMapShowsItsTutorialMarkerOnlyWhenTheControllerHasIt) {
    Start(3); // Map2 asks for marker 0
    auto* marker = engine::GameObject::Create("Marker");
    marker->SetActive(false);
    for (bool has : {false, true}) {
        // Leaving Home first is necessary: setting Home while already there would do nothing, and
        // no new map would be built.
        game->SetState(States::Playing);
        game->SetState(States::Home);
        // Each map load builds a new controller; the map reads its markers when it starts.
        Character* controller = player()->character.Get();
        ASSERT_NE(controller, nullptr);
        // The markers have to be in place before the next frame, in which the new map starts and
        // reads them.
        controller->CTAs.clear();
        if (has) controller->CTAs.emplace_back(marker);
        h.Step(2);
        EXPECT_EQ(marker->ActiveSelf(), has);
    }
}
