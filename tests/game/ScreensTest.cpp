/*
 * Walks through the home, game, win and lose screens by pressing their buttons, and checks the
 * game state, the saved level, the map and what is visible. Advertisements come from a recording
 * service, so the test decides when one is ready, is displayed, pays its reward and closes. Start
 * has to be called first, then AdsReady if the test wants advertisements, then Play. Several tests
 * set delayOpenAd to 0 before a press and look for about 20 afterwards, which shows that the
 * request for an advertisement has run its course.
 */
#include "Links.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/InterAfterPause.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Menus/MenuUnlock.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/Menus/Shiny.h"
#include "Src/Scripts/Menus/UnlockManager.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVManager.h"
#include "Zelmark/Scripts/Settings/SettingManager.h"
#include "Zelmark/Scripts/Settings/SettingsWindow.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/UiPixelBounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Holvane;
using game_test::Links;
using States = Game::States;
using Format = engine::IAdMediationService::Format;

namespace {

// The unit names under which the tests display and close advertisements; they have to be the ones
// the game asks the service for.
const std::string INTER = "desktop-interstitial";
const std::string REWARDED = "desktop-rewarded";

// The game scene over recording advertisements: nothing is ready until the test says so.
struct Session {
    engine::test::Harness h;
    engine::RecordingAdMediationService mediation;
    Game* game = nullptr;

    void Start(int level) {
        game = game_test::StartGameScene(h, {.level = level});
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->menuHome && game->menuGame && game->menuLose && game->menuWin);
        // No unlock lies ahead, so every win here leads to the win screen.
        if (game->menuUnlock && game->menuUnlock->unlockManager)
            game->menuUnlock->unlockManager->buttons.clear();
    }
    // The service ready with every format loaded, and the first cooldown run out.
    void AdsReady() {
        // The service has to be initialized before its cooldown is waited out; the extra 0.2 s
        // puts the clock clearly past the end. Call this after Start, as Ads reads the kit of the
        // running scene.
        mediation.FinishInitialization();
        h.StepSeconds(Ads().delayInterstitial() + 0.2);
    }
    Zelmark::AdsManager& Ads() { return *Links::Kit()->adsManager(); }
    InterAfterPause& Resume() { return *game->interAfterPause; }
    int Level() { return Links::Data()->GetLevel(); }
    // Gives an empty name when no map is loaded, so a comparison fails instead of crashing.
    std::string MapName() { return game->map() ? game->map()->GetGameObject()->Name() : ""; }

    // Presses the button object itself, without a pointer, so neither layout nor hit testing plays
    // a part. The step afterwards gives the game a frame to react.
    void Press(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        button->Press();
        h.Step();
    }
    // Plays the user's part once the game has asked for a video. The reward comes before the
    // close, so a close without one means the video was left early.
    void Watch(Format format, const std::string& unit, bool toTheEnd) {
        mediation.Display(format, unit);
        if (toTheEnd) mediation.Reward(unit);
        mediation.Hide(format, unit);
        h.Step();
    }
    // The controller stays in the air for the whole test, so no enemy wakes and attacks.
    void Play() {
        // Has to be set before the press that starts play. Every reload brings a new map with new
        // steps, so this is done again each time Play is called.
        for (auto& step : game->map()->steps)
            step->jumpDuration = 60.0f;
        // From level 2 on the bonus offer stands in for Play; closing it brings Play back.
        game->menuHome->bonusMenu->Hide();
        Press(game->menuHome->bPlay);
        ASSERT_EQ(game->state(), States::Playing);
    }
    bool HintShown() { return game->menuGame->tutorialInfinite->ActiveSelf(); }
    // A drag of 40 pixels to the right. Press, move and release each get a step of their own, so
    // the game sees them in separate frames.
    void PanOnce() {
        engine::Input::PointerDown(0, {600, 1500});
        h.Step();
        engine::Input::PointerMove(0, {640, 1500});
        h.Step();
        engine::Input::PointerUp(0, {640, 1500});
        h.Step();
    }
};

// Gives a test one session whose helpers it can call directly. Session is kept apart from the test
// class so that table-driven tests can build a new one for each row.
struct Screens : ::testing::Test, Session {};

} // namespace

TEST_F(Screens, FirstPlayOfARunStartsAtOnceEvenWithAnInterstitialReady) {
    Start(1);
    AdsReady();
    ASSERT_TRUE(Ads().IsInterstitialAdReady());
    // Cleared so that the 20 found below can only come from this press.
    Resume().delayOpenAd = 0.0f;
    Play();
    EXPECT_EQ(mediation.Count("Show INTER"), 0) << "the first request of a run only arms";
    EXPECT_NEAR(Resume().delayOpenAd, 20.0f, 0.1f);
    EXPECT_TRUE(game->menuGame->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(game->menuHome->GetGameObject()->ActiveSelf());
}

TEST(ScreenButtons, BackRetryAndNextGoHomeAndReloadTheMapOfTheSavedLevel) {
    struct Case {
        const char* name;
        States from;
        int levelAfter;
        const char* mapAfter;
    };
    // Levels count from 1 and maps from 0, so level 2 plays Map1. Back and Retry keep the level; a
    // win raises it to 3, which loads Map2.
    for (const Case& c : {Case{"Back", States::Playing, 2, "Map1"}, Case{"Retry", States::Lose, 2, "Map1"},
                          Case{"Next", States::Win, 3, "Map2"}}) {
        SCOPED_TRACE(c.name);
        Session s;
        s.Start(2);
        // Back and Retry load a map of the same name, so only the object's id can tell a fresh
        // instance from the old one.
        const engine::ObjectId before = s.game->map()->Id();
        s.Play();
        // The Back row matches neither condition and stays in play.
        if (c.from == States::Lose) s.game->Lose();
        if (c.from == States::Win) s.game->SetState(States::Win);
        s.h.Step();
        ASSERT_EQ(s.game->state(), c.from);
        const engine::Ref<engine::Button>& button = c.from == States::Playing ? s.game->menuGame->bBack
                                                    : c.from == States::Lose  ? s.game->menuLose->bRetry
                                                                              : s.game->menuWin->bNext;
        // AdsReady is not called here, so no advertisement holds the press up and the way home is
        // finished within its one step.
        s.Resume().delayOpenAd = 0.0f;
        s.Press(button);
        EXPECT_EQ(s.game->state(), States::Home);
        EXPECT_NEAR(s.Resume().delayOpenAd, 20.0f, 0.1f);
        EXPECT_EQ(s.Level(), c.levelAfter);
        EXPECT_EQ(s.MapName(), c.mapAfter);
        EXPECT_FALSE(s.game->map()->Id() == before) << "a new instance of the map";
        EXPECT_TRUE(s.game->menuHome->GetGameObject()->ActiveSelf());
    }
}

TEST_F(Screens, BackWithAnInterstitialDueWaitsForItToCloseThenReplaysTheSameMap) {
    Start(1);
    AdsReady();
    Play();
    h.StepSeconds(1);
    // Play made the first request of the run, which only arms; this is the second, so the
    // interstitial is shown.
    Press(game->menuGame->bBack);
    EXPECT_EQ(mediation.Count("Show INTER"), 1);
    EXPECT_EQ(game->state(), States::Playing) << "the screen stays until the advertisement closes";
    EXPECT_TRUE(game->menuGame->GetGameObject()->ActiveSelf());
    mediation.Display(Format::Interstitial, INTER);
    mediation.Hide(Format::Interstitial, INTER);
    // The way home continues only after the close, and this step lets it happen.
    h.Step();
    EXPECT_EQ(game->state(), States::Home);
    EXPECT_EQ(MapName(), "Map0");
}

TEST(ScreenButtons, SkipWinsOnlyWhenTheVideoWasWatchedToTheEnd) {
    enum class Video { None, ClosedEarly, Watched };
    struct Case {
        const char* name;
        States from;
        Video video;
    };
    // Without AdsReady there is no video to show, so Skip must not win. Closing early must not win
    // either; only the rows watched to the end do.
    for (const Case& c : {Case{"play, no video", States::Playing, Video::None},
                          Case{"lose, no video", States::Lose, Video::None},
                          Case{"lose, closed early", States::Lose, Video::ClosedEarly},
                          Case{"play, watched", States::Playing, Video::Watched},
                          Case{"lose, watched", States::Lose, Video::Watched}}) {
        SCOPED_TRACE(c.name);
        Session s;
        s.Start(3);
        if (c.video != Video::None) s.AdsReady();
        s.Play();
        if (c.from == States::Lose) s.game->Lose();
        s.h.Step();
        // The cast gives both branches the common base type, which the conditional needs.
        AMenu* screen =
            c.from == States::Lose ? static_cast<AMenu*>(s.game->menuLose.Get()) : s.game->menuGame.Get();
        const auto& skip = c.from == States::Lose ? s.game->menuLose->bSkip : s.game->menuGame->bSkip;
        s.Resume().delayOpenAd = 0.0f;
        s.Press(skip);
        if (c.video != Video::None) {
            ASSERT_EQ(s.mediation.Count("Show REWARDED"), 1);
            EXPECT_FLOAT_EQ(s.Resume().delayOpenAd, 0.0f) << "nothing happens before the video closes";
            s.Watch(Format::Rewarded, REWARDED, c.video == Video::Watched);
        }
        // Holds for every row: the delay is set again whether the video was missing, left early or
        // watched.
        EXPECT_NEAR(s.Resume().delayOpenAd, 20.0f, 0.1f);
        if (c.video == Video::Watched) {
            EXPECT_EQ(s.game->state(), States::Win);
            // The skipped level counts as won, so the saved level goes from 3 to 4.
            EXPECT_EQ(s.Level(), 4);
            EXPECT_TRUE(s.game->menuWin->GetGameObject()->ActiveSelf());
        } else {
            EXPECT_EQ(s.game->state(), c.from);
            EXPECT_EQ(s.Level(), 3);
            EXPECT_TRUE(screen->GetGameObject()->ActiveSelf()) << "the screen stays and can be tapped again";
        }
    }
}

TEST_F(Screens, TutorialHintShowsAtOnceOnLevelOneUntilTheFirstPan) {
    Start(1);
    Play();
    EXPECT_TRUE(HintShown());
    // The hint does not run out by itself; only the pan below takes it away.
    h.StepSeconds(5);
    EXPECT_TRUE(HintShown());
    PanOnce();
    EXPECT_FALSE(HintShown());
}

// Level 1 says to hold forward, naming the keys; level 2 teaches the swipe at once. Each hint
// goes when the step it was shown on is done.
TEST(ScreensHint, TheFirstTwoLevelsHintsShowAtOnceAndGoWithTheirStep) {
    struct Case {
        int level;
        bool walk;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.level);
        Session s;
        s.Start(c.level);
        s.Play();
        MenuGame& screen = *s.game->menuGame;
        EXPECT_TRUE(s.HintShown());
        // Exactly one of the two hints is active: walking on level 1, swiping on level 2.
        EXPECT_EQ(screen.tutorialWalk->ActiveSelf(), c.walk);
        EXPECT_EQ(screen.tutorialSwipe->ActiveSelf(), !c.walk);
        // Read on both levels, so on level 2 the words come from a hint that is not active.
        const std::string& words =
            screen.tutorialWalk->FindChild("Text")->GetComponent<engine::Text>()->GetText();
        EXPECT_NE(words.find('W'), std::string::npos);
        EXPECT_NE(words.find("\u2191"), std::string::npos) << "the up arrow key";
        s.h.StepSeconds(1);
        // Loops over a copy, so the loop stays valid even if the step's own list changes while its
        // enemies are broken.
        for (auto& e : std::vector(s.game->map()->steps[0]->enemies))
            e->Destructible(false, 0, e->GetTransform()->Position());
        s.h.Step(2);
        EXPECT_FALSE(s.HintShown()) << "the first step is done";
        // Longer than the three seconds after which later levels show their hint, so a late one
        // would be caught here.
        s.h.StepSeconds(4);
        EXPECT_FALSE(s.HintShown()) << "nothing more";
    }
}

TEST_F(Screens, TutorialHintOnLaterLevelsWaitsThreeSecondsOfGameTimeUnlessAPanComesFirst) {
    Start(3);
    Play();
    EXPECT_FALSE(HintShown());
    // The harness goes on stepping but game time does not, so the next 5 s add nothing to the
    // hint's wait.
    engine::Time::SetTimeScale(0.0f);
    h.StepSeconds(5);
    EXPECT_FALSE(HintShown()) << "game time stands still at time scale 0";
    engine::Time::SetTimeScale(1.0f);
    // 2.8 s is still short of the three seconds; the 0.3 s after it brings the total to 3.1.
    h.StepSeconds(2.8);
    EXPECT_FALSE(HintShown());
    h.StepSeconds(0.3);
    EXPECT_TRUE(HintShown());

    // Back home and in again: a pan before the three seconds cancels the hint.
    Press(game->menuGame->bBack);
    Play();
    h.StepSeconds(1);
    PanOnce();
    // 5 s in all since play began, well past the moment the hint would have come.
    h.StepSeconds(4);
    EXPECT_FALSE(HintShown());
}

TEST_F(Screens, HideElementsShowsExactlyTheControlsTheMapKeeps) {
    Start(1);
    Play();
    MenuGame& screen = *game->menuGame;
    // With an empty list arrowsShown would be true without looking at anything.
    ASSERT_FALSE(screen.Arrows.empty());
    Map& map = *game->map();
    // Starts from known values, so the result does not depend on what the map's own data hides.
    map.hideAction1 = map.hideAction2 = map.hideAction3 = map.hideAction4 = false;
    auto arrowsShown = [&] {
        for (auto& a : screen.Arrows)
            if (!a->ActiveSelf()) return false;
        return true;
    };
    map.hideArrows = true;
    screen.HideElements(&map);
    EXPECT_FALSE(arrowsShown());
    EXPECT_TRUE(screen.Action1->ActiveSelf() && screen.Action2->ActiveSelf());

    // The same screen is updated a second time, which shows that HideElements also brings back
    // what an earlier call put away.
    map.hideArrows = false;
    map.hideAction2 = true;
    screen.HideElements(&map);
    EXPECT_TRUE(arrowsShown());
    EXPECT_FALSE(screen.Action2->ActiveSelf());
    EXPECT_TRUE(screen.Action1->ActiveSelf() && screen.Action3->ActiveSelf() && screen.Action4->ActiveSelf());
    EXPECT_FALSE(screen.controllerButtonsContainer->ActiveSelf()) << "put away when the screen started";
}

TEST_F(Screens, ShinySweepsAcrossInItsTimeThenStartsOver) {
    engine::GameObject* o = engine::GameObject::Create("Sweep");
    auto* shiny = o->AddComponent<Shiny>();
    shiny->speed = 2.0f;
    shiny->destinationX = 1500.0f;
    // Set before the first step, so the sweep starts from 100.
    o->GetTransform()->SetPosition({100.0f, 0.0f, 0.0f});
    h.Step();
    h.StepSeconds(1.0);
    // Here speed is the length of a pass in seconds: after 1 of 2 s the object is half-way, at
    // (100 + 1500) / 2 = 800.
    EXPECT_NEAR(o->GetTransform()->Position().x, 800.0f, 25.0f);
    h.StepSeconds(0.95);
    EXPECT_GT(o->GetTransform()->Position().x, 1400.0f);
    // 2.05 s in all, so the first pass is over and the next has barely begun.
    h.StepSeconds(0.1);
    EXPECT_LT(o->GetTransform()->Position().x, 200.0f) << "a new pass from the start";
}

TEST_F(Screens, HomeLeadsToTheSettingsWindowAndShowsTheSavedLevel) {
    Start(7);
    EXPECT_EQ(game->menuHome->tLevel->GetText(), "LEVEL 7");
    Press(game->menuHome->bSetting);
    auto* settings = Links::Kit()->settingManager();
    ASSERT_TRUE(settings && settings->settingsWindow);
    EXPECT_TRUE(settings->settingsWindow->GetGameObject()->ActiveInHierarchy());
    Play();
    EXPECT_EQ(game->menuGame->tLevel->GetText(), "LEVEL 7");
    game->SetState(States::Win);
    // Read without a step in between, so the caption has to be filled in during the change of
    // state itself.
    EXPECT_EQ(game->menuWin->tLevel->GetText(), "LEVEL 7") << "the level just won";
}

// Every button and caption of the four screens lies on the screen at the reference size
// and at the desktop window's, and a real tap in the middle of Play starts the level.
TEST(ScreenLayout, ScreensFitAndAnswerTapsAtTheReferenceAndTheDesktopSize) {
    // The second size is exactly half the first, with the same proportions; the third is wider for
    // its height, which moves the edges the layout has to respect.
    for (glm::ivec2 size : {glm::ivec2(1248, 2688), glm::ivec2(624, 1344), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Session s;
        // Set before Start, so the scene is built at this size.
        engine::Screen::SetSize(size.x, size.y);
        s.Start(1);
        const float scale = static_cast<float>(size.y) / engine::Screen::ReferenceHeight;
        for (AMenu* screen : std::vector<AMenu*>{s.game->menuHome.Get(), s.game->menuGame.Get(),
                                                 s.game->menuLose.Get(), s.game->menuWin.Get()}) {
            // Each screen is measured while it is displayed and hidden again before the next one.
            screen->Display();
            s.h.Step();
            for (auto* image : screen->GetGameObject()->GetComponentsInChildren<engine::UiImage>()) {
                const engine::Rect r = test_support::PixelBounds(image);
                const std::string& name = image->GetGameObject()->Name();
                // One pixel of slack on every side allows for rounding.
                EXPECT_GE(r.x, -1.0f) << name;
                EXPECT_LE(r.Max().x, size.x + 1.0f) << name;
                EXPECT_GE(r.y, -1.0f) << name;
                EXPECT_LE(r.Max().y, size.y + 1.0f) << name;
                if (image->GetGameObject()->GetComponent<engine::Button>()) {
                    // Buttons must be at least 160 reference units high, less 5 percent: at a
                    // scale of 0.5 that is 76 pixels.
                    EXPECT_GE(r.height, 160.0f * scale * 0.95f) << name;
                }
            }
            screen->Hide();
        }
        // The loop above left all four screens hidden, so home has to be displayed again before it
        // can be tapped.
        s.game->menuHome->Display();
        s.h.Step();
        const engine::Rect play =
            test_support::PixelBounds(s.game->menuHome->bPlay->GetComponent<engine::UiImage>());
        // Goes through the pointer, unlike Press, so the tap works only if the button really lies
        // where it is drawn and nothing covers it.
        engine::Input::PointerDown(5, play.Center());
        s.h.Step();
        engine::Input::PointerUp(5, play.Center());
        s.h.Step(2);
        EXPECT_EQ(s.game->state(), States::Playing);
        // The screen size is global and outlives the session, so it is put back for whatever runs
        // next.
        engine::Screen::SetSize(engine::Screen::ReferenceWidth, engine::Screen::ReferenceHeight);
    }
}
