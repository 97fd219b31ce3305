/*
 * Drives the game scene through wins, returns Home and rewarded videos, and checks how levels turn
 * into controllers, what the unlock, win and controller screens show, and when the resume delay
 * restarts. Session holds the harness, the recorded ads and the helpers; its Start must run first,
 * since the accessors reach through the game pointer it fills. A test then wins a level, steps
 * time until the progress bar is full, presses Next and reads the saved data or the screens. Saved
 * level, controller level and the table's current index are separate state, so a test that changes
 * the level or the table directly decides itself whether to recompute the index.
 */
#include "Links.h"

#include "Src/Scripts/InterAfterPause.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGamepad.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuUnlock.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/Menus/UI_GamepadProgression.h"
#include "Src/Scripts/Menus/UnlockManager.h"
#include "Src/Scripts/Player/Character.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/TemplateParser.h"
#include "engine/input/Input.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/UiPixelBounds.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Holvane;
using game_test::Links;
using States = Game::States;
using Format = engine::IAdMediationService::Format;

namespace {

// Passed together with Format::Rewarded wherever a test plays or withdraws the rewarded video.
const std::string REWARDED = "desktop-rewarded";

// Leaves sButton as constructed, so the picture checks run on the shipped table rather than on
// entries built here.
UnlockManager::Data Entry(int unlockLevel, int gamepadLevel) {
    UnlockManager::Data d;
    d.unlockLevel = unlockLevel;
    d.gamepadLevel = gamepadLevel;
    return d;
}

// The game scene at a saved level and controller level, over recording advertisements,
// with the unlock table of two entries: level 3 grants controller 2, level 6 controller 3.
struct Session {
    engine::test::Harness h;
    // No video is ready until a test calls FinishInitialization, which lets tests look at the
    // controller screen both before and after ads have loaded.
    engine::RecordingAdMediationService mediation;
    // Null until Start succeeds; nearly every helper below dereferences it or something reached
    // through it.
    Game* game = nullptr;

    // A failed ASSERT returns from this function only, and the calling test carries on, so the
    // first failure reported here is the one to read. With testTable false the table loaded with
    // the scene stays in place.
    void Start(int level, int gamepadLevel = 1, bool testTable = true) {
        game = game_test::StartGameScene(h, {.level = level, .gamepadLevel = gamepadLevel});
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->menuUnlock && game->menuGamepad && Table());
        if (!testTable) return;
        Table()->buttons = {Entry(3, 2), Entry(6, 3)};
        // The index was worked out for the table just replaced. At level 4, for example, it has to
        // become 1, the entry for level 6, before a bar is computed.
        Table()->UpdateCurrent();
    }
    UnlockManager* Table() const { return game->menuUnlock->unlockManager.Get(); }
    MenuUnlock& Unlock() const { return *game->menuUnlock; }
    MenuGamepad& Pads() const { return *game->menuGamepad; }
    Player& ThePlayer() const { return *h.Find("Player")->GetComponent<Player>(); }
    // Tests tell controllers apart by this object name: "Gamepad1" is the regular one at
    // controller level 1, "Special1" to "Special3" are the special ones.
    std::string ControllerName() const { return ThePlayer().character->GetGameObject()->Name(); }
    int Level() const { return Links::Data()->GetLevel(); }
    int GamepadLevel() const { return Links::Data()->GetGamepadLevel(); }
    // Returns a reference so that a test can set the delay to zero first; a later reading near 20
    // then proves that the action in between restarted it.
    float& ResumeDelay() const { return game->interAfterPause->delayOpenAd; }
    // A null component counts as not shown, and so does one whose own object is active under a
    // hidden parent.
    bool Shown(const engine::Component* c) const { return c && c->GetGameObject()->ActiveInHierarchy(); }
    std::string Percent() const { return Unlock().tPercent->GetText(); }

    // The bar has not moved yet when these return.
    void Win() {
        // Passing through Playing lets a session that is back at Home win again, as the test that
        // wins levels 3 and 4 in a row does.
        game->SetState(States::Playing);
        game->SetState(States::Win);
    }
    void Next() {
        // Next stays hidden while the bar fills, so callers step a little over one second between
        // Win and this.
        ASSERT_TRUE(Shown(Unlock().bNext.Get()));
        Unlock().bNext->Press();
    }
    // A rewarded video ready, and the controller screen shown again so it reads that.
    void RewardedReady() {
        mediation.FinishInitialization();
        h.Step();
        ASSERT_TRUE(Links::Kit()->adsManager()->IsRewardedAdReady());
        ShowPads();
    }
    void ShowPads() {
        Pads().Hide();
        Pads().Display();
        h.Step();
    }
    // Replays the events of one video in order: shown, rewarded only if watched to the end, then
    // hidden. The missing reward is the sole difference between a video closed early and a
    // finished one. The game must already have asked for the video.
    void Watch(bool toTheEnd) {
        mediation.Display(Format::Rewarded, REWARDED);
        if (toTheEnd) mediation.Reward(REWARDED);
        mediation.Hide(Format::Rewarded, REWARDED);
        h.Step();
    }
    // A finger down and up in the middle of what the player sees of the button.
    void Tap(engine::Button& button) {
        // Measured at the moment of the tap from the button's own image, so the button needs a
        // UiImage and the point follows the current screen size.
        const engine::Rect r =
            test_support::PixelBounds(button.GetGameObject()->GetComponent<engine::UiImage>());
        const glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::PointerDown(0, centre);
        // Stepping between down and up gives the press and the release a frame each.
        h.Step();
        engine::Input::PointerUp(0, centre);
        h.Step();
    }
    // Indices start at zero while the saved names start at one: Special(1) wins "Special2", and
    // Try(2) lends "Special3".
    engine::Button& Special(int i) const { return *Pads()._controllerButtons[static_cast<size_t>(i)]; }
    engine::Button& Try(int i) const { return *Pads()._controllerButtonsTest[static_cast<size_t>(i)]; }
    UI_GamepadProgression& Icon(int level) const {
        for (const auto& icon : Pads()._gamepads)
            if (icon->level == level) return *icon;
        // Throwing instead of returning null makes a controller without an icon fail by name; the
        // shipped-table test relies on this with EXPECT_NO_THROW.
        throw std::runtime_error("no icon of level " + std::to_string(level));
    }
};

// The framework builds a new fixture object for every test, so no session carries over. Tests that
// loop over cases are plain TESTs and create their own Session in the loop.
struct Progression : ::testing::Test, Session {};

std::vector<int> UnlockLevels(const UnlockManager& table) {
    std::vector<int> out;
    for (const auto& e : table.buttons)
        out.push_back(e.unlockLevel * 10 + e.gamepadLevel);
    return out;
}

} // namespace

// The two entries for level 3 are listed with controller 5 before controller 2. Only a stable sort
// on the unlock level alone gives 35, 32, 63; breaking ties by controller would put 32 first.
TEST_F(Progression, TheTableIsSortedByUnlockLevelAtCreationWithTiesInTheirOrder) {
    Start(1);
    auto tmpl =
        engine::TemplateParser::ParseText(R"({"name": "Table", "components": [{"type": "UnlockManager",
        "fields": {"buttons": [{"unlockLevel": 6, "gamepadLevel": 3}, {"unlockLevel": 3, "gamepadLevel": 5},
                               {"unlockLevel": 3, "gamepadLevel": 2}]}}]})",
                                          "Table", "Table.json");
    ASSERT_TRUE(tmpl);
    auto* table = engine::Object::Instantiate(tmpl)->GetComponent<UnlockManager>();
    EXPECT_EQ(UnlockLevels(*table), (std::vector<int>{35, 32, 63}));
    EXPECT_TRUE(table->hasPossibleUnlock());
    // The saved level is 1, so the first sorted entry, for level 3, is already ahead of the player
    // without a call to UpdateCurrent.
    EXPECT_EQ(table->current(), 0);
    EXPECT_EQ(table->GetUnlockDataById(2).gamepadLevel, 3);
}

TEST_F(Progression, TheCurrentEntryIsTheFirstAtOrBeyondTheLevelAndPastTheLastItKeepsItsValue) {
    Start(1);
    UnlockManager& table = *Table();
    struct Case {
        int level, current;
        bool possible;
    };
    // The order of the cases matters. Level 7 lies past both entries, so the index keeps the 1
    // left by level 6, and only hasPossibleUnlock tells that nothing remains.
    for (const Case& c :
         {Case{1, 0, true}, Case{3, 0, true}, Case{4, 1, true}, Case{6, 1, true}, Case{7, 1, false}}) {
        SCOPED_TRACE(c.level);
        // Writes the saved level directly, without playing; the index follows only when
        // UpdateCurrent is called.
        h.Prefs().SetInt("LEVEL1", c.level);
        table.UpdateCurrent();
        EXPECT_EQ(table.current(), c.current);
        EXPECT_EQ(table.hasPossibleUnlock(), c.possible);
    }
    table.buttons.clear();
    table.UpdateCurrent();
    EXPECT_FALSE(table.hasPossibleUnlock());
    EXPECT_EQ(table.GetProgress().end, 0.0f) << "an empty table gives an empty bar";
}

TEST_F(Progression, AnIndexOutsideTheTableGivesAnEmptyEntryAndALogLine) {
    Start(1);
    // Drops what loading the scene logged, so the line looked for below must come from this
    // lookup.
    h.Log().Clear();
    UnlockManager::Data none = Table()->GetUnlockDataById(5);
    EXPECT_EQ(none.unlockLevel, 0);
    EXPECT_EQ(none.gamepadLevel, 0);
    EXPECT_EQ(none.sButton, nullptr);
    EXPECT_TRUE(h.Log().Contains("[UnlockManager] no unlock entry 5"));
    EXPECT_EQ(Table()->GetUnlockDataById(-1).unlockLevel, 0);
}

TEST_F(Progression, EntriesSharingALevelGiveAnEmptyBarWithALogLine) {
    Start(4);
    ASSERT_EQ(Table()->current(), 1);
    // UpdateCurrent is deliberately not called: at level 4 it would find no entry ahead. The kept
    // index 1 makes the bar run from level 3 to level 3, a span of zero that must give 0 and not a
    // division by zero.
    Table()->buttons = {Entry(3, 2), Entry(3, 3)};
    h.Log().Clear();
    UnlockManager::Progress bar = Table()->GetProgress();
    EXPECT_EQ(bar.start, 0.0f);
    EXPECT_EQ(bar.end, 0.0f);
    EXPECT_TRUE(h.Log().Contains("share level 3"));
}

// The bar after each win towards entries 3 and 6, with Next's grant: the table of cases
// from the first win to the first win of the second entry.
TEST(ProgressionWins, EachWinMovesTheBarOneStepAndNextGrantsTheControllerOfACompletedEntry) {
    struct Case {
        int won, gamepadBefore;
        const char *from, *to;
        int gamepadAfter;
    };
    // Percentages are cut, not rounded: two thirds is 66.67 and reads "66%". Won level 4 is one
    // step past entry 3 on the way to entry 6, so its bar runs from 0/3 to 1/3. Level 5 would
    // continue it, and level 6 completes it.
    for (const Case& c :
         {Case{1, 1, "0%", "33%", 1}, Case{2, 1, "33%", "66%", 1}, Case{3, 1, "66%", "100%", 2},
          Case{4, 2, "0%", "33%", 2}, Case{6, 2, "66%", "100%", 3},
          // Entries whose controller is already owned grant nothing, nor lower it, and so show
          // no new controller.
          Case{3, 2, "66%", "100%", 2}, Case{3, 3, "66%", "100%", 3}}) {
        SCOPED_TRACE("won " + std::to_string(c.won) + " owning " + std::to_string(c.gamepadBefore));
        // A new scene for each case, so that grants and levels saved by one case cannot reach the
        // next.
        Session s;
        s.Start(c.won, c.gamepadBefore);
        s.Win();
        ASSERT_TRUE(s.Shown(&s.Unlock())) << "an unlock lies ahead";
        EXPECT_FALSE(s.Shown(s.game->menuWin.Get()));
        EXPECT_FALSE(s.Shown(s.game->menuWin.Get()));
        EXPECT_EQ(s.Percent(), c.from);
        // The title names a new controller only on the win that Next turns into one.
        const bool granting = c.gamepadAfter > c.gamepadBefore;
        EXPECT_EQ(s.Unlock().gNewTitle->ActiveInHierarchy(), granting);
        EXPECT_EQ(s.Unlock().gNextTitle->ActiveInHierarchy(), !granting);
        EXPECT_FALSE(s.Shown(s.Unlock().bNext.Get())) << "Next waits for the bar";
        // Together with the 0.2 seconds below this brackets the bar's duration: unfinished at 0.9
        // seconds, done by 1.1.
        s.h.StepSeconds(0.9);
        EXPECT_FALSE(s.Shown(s.Unlock().bNext.Get()));
        s.h.StepSeconds(0.2);
        EXPECT_EQ(s.Percent(), c.to);
        EXPECT_EQ(s.GamepadLevel(), c.gamepadBefore) << "nothing is granted before Next";
        // Cleared just before the press, so the 20 read below can only come from Next.
        s.ResumeDelay() = 0.0f;
        s.Next();
        EXPECT_EQ(s.game->state(), States::Home);
        EXPECT_EQ(s.GamepadLevel(), c.gamepadAfter);
        EXPECT_NEAR(s.ResumeDelay(), 20.0f, 0.1f);
        // One win raises the saved level by exactly one, whether or not it granted a controller.
        EXPECT_EQ(s.Level(), c.won + 1);
    }
}

// EXPECT_EQ compares the floats exactly, so a change in how the fraction is computed can fail here
// even if the percentages stay the same. The won level is the saved level minus one: saved 3 means
// won 2, giving a bar from 1/3 to 2/3.
TEST_F(Progression, TheFractionIsExactSinglePrecisionOfTheEntrysSpan) {
    Start(3); // one above the won level 2
    Table()->UpdateCurrent();
    UnlockManager::Progress bar = Table()->GetProgress();
    EXPECT_EQ(bar.start, 1.0f / 3.0f);
    EXPECT_EQ(bar.end, 2.0f / 3.0f);
    // Won level 4 lies one past entry 3, and the span to entry 6 is 3, hence 0 to 1/3. The levels
    // before entry 3 no longer count.
    h.Prefs().SetInt("LEVEL1", 5);
    Table()->UpdateCurrent(); // entry 6, after entry 3
    bar = Table()->GetProgress();
    EXPECT_EQ(bar.start, 0.0f);
    EXPECT_EQ(bar.end, 1.0f / 3.0f);
}

TEST_F(Progression, WithNoEntryAtOrBeyondTheWonLevelTheWinScreenShows) {
    Start(7);
    Win();
    EXPECT_TRUE(Shown(game->menuWin.Get()));
    EXPECT_FALSE(Shown(&Unlock()));
    EXPECT_EQ(Level(), 8);
}

// After the win the saved level is 7, beyond both entries. Choosing the screen from that value
// would skip the unlock screen for the very level that completes the last entry.
TEST_F(Progression, TheLastEntrysOwnLevelStillShowsTheUnlockScreenSinceTheWonLevelIsRead) {
    Start(6, 2);
    Win();
    EXPECT_TRUE(Shown(&Unlock())) << "read before the saved level rises to 7";
    EXPECT_FALSE(Shown(game->menuWin.Get()));
}

// The shipped table: sorted, each entry's picture loaded and shown by the unlock screen,
// each granted level a controller the player builds and an icon of the controller screen.
TEST(ProgressionScene, TheShippedTableGrantsControllersThatExistWithTheirPictures) {
    Session fresh;
    // Keeps the shipped table. Level 2 with controller 1 puts the player before its first entry,
    // which the picture checks at the end depend on.
    fresh.Start(2, 1, false);
    const UnlockManager& table = *fresh.Table();
    ASSERT_FALSE(table.buttons.empty());
    int last = 0;
    for (const UnlockManager::Data& entry : table.buttons) {
        SCOPED_TRACE(entry.unlockLevel);
        // With last starting at 0 this also requires the first unlock level to be at least 1.
        EXPECT_GT(entry.unlockLevel, last) << "sorted, without ties";
        last = entry.unlockLevel;
        EXPECT_NE(entry.sButton, nullptr);
        // Controller 1 is characters[0], the same object as the fallback, so the comparison below
        // means something only for higher levels.
        ASSERT_GT(entry.gamepadLevel, 1);
        EXPECT_NE(fresh.ThePlayer().GetCurrentGamepad(entry.gamepadLevel), fresh.ThePlayer().characters[0])
            << "a controller of its own, not the fallback";
        EXPECT_NO_THROW(fresh.Icon(entry.gamepadLevel));
    }
    fresh.Win();
    EXPECT_EQ(fresh.Unlock().iUnlock->GetSprite(), table.buttons[0].sButton);
    EXPECT_EQ(fresh.Unlock().iUnlockShadow->GetSprite(), table.buttons[0].sButton);
}

TEST_F(Progression, AtHomeTheControllerScreenShowsWithTheHomeScreen) {
    Start(1);
    EXPECT_TRUE(Shown(&Pads()));
    EXPECT_TRUE(Shown(game->menuHome.Get()));
    // Closing hides only the controller screen; the home screen under it must stay.
    Pads()._closeButton->Press();
    h.Step();
    EXPECT_FALSE(Shown(&Pads()));
    EXPECT_TRUE(Shown(game->menuHome.Get()));
    game->SetState(States::Playing);
    game->SetState(States::Home);
    h.Step();
    EXPECT_TRUE(Shown(&Pads())) << "every return Home shows it again";
}

TEST_F(Progression, RightAfterAGrantTheNextControllerStartsEmptyAndTheOnesAfterItAreLocked) {
    Start(3);
    Win();
    h.StepSeconds(1.1);
    // The grant does not move the table on. Its bar still reads 3/3, which must not be drawn on
    // the icon of controller 3, the next to be won.
    Next(); // controller 2 granted, saved level 4, the table still on entry 3
    ASSERT_EQ(GamepadLevel(), 2);
    ASSERT_TRUE(Shown(&Pads()));
    // The icons fill over time as well, so their final amounts are read only after the fill has
    // run.
    h.StepSeconds(1.1);
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(Icon(level).icon->FillAmount(), 1.0f);
        EXPECT_EQ(Icon(level).bg->GetColor(), Icon(level).unlockColor);
        EXPECT_FALSE(Shown(Icon(level).lockIcon.Get()));
    }
    EXPECT_EQ(Icon(3).icon->FillAmount(), 0.0f) << "the bar just completed belongs to controller 2";
    EXPECT_FALSE(Shown(Icon(3).lockIcon.Get()));
    EXPECT_NE(Icon(3).bg->GetColor(), Icon(3).unlockColor);
    // The test table ends at controller 3, yet the screen has a fourth icon; being beyond the next
    // controller, it keeps its lock.
    EXPECT_EQ(Icon(4).icon->FillAmount(), 0.0f);
    EXPECT_TRUE(Shown(Icon(4).lockIcon.Get()));

    // This win moves the table to entry 6, so from here the bar does belong to controller 3 and
    // its icon may show progress.
    Win(); // level 4: the first step towards entry 6
    EXPECT_EQ(Percent(), "0%");
    h.StepSeconds(1.1);
    EXPECT_EQ(Percent(), "33%");
    Next();
    // Read right after Next, before time passes: the icon starts empty and then grows to the same
    // third the unlock screen showed.
    EXPECT_EQ(Icon(3).icon->FillAmount(), 0.0f);
    h.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Icon(3).icon->FillAmount(), 1.0f / 3.0f);
    EXPECT_FALSE(Shown(Icon(3).lockIcon.Get()));
}

// No level has been won yet, so controller 2 is empty but without a lock. The lock marks
// controllers after the next one, not merely those not owned.
TEST_F(Progression, OnAFreshInstallTheFirstControllerIsOwnedAndTheSecondIsNext) {
    Start(1);
    h.StepSeconds(1.1);
    EXPECT_EQ(Icon(1).icon->FillAmount(), 1.0f);
    EXPECT_FALSE(Shown(Icon(1).lockIcon.Get()));
    EXPECT_EQ(Icon(2).icon->FillAmount(), 0.0f);
    EXPECT_FALSE(Shown(Icon(2).lockIcon.Get()));
    EXPECT_TRUE(Shown(Icon(3).lockIcon.Get()));
    EXPECT_TRUE(Shown(Icon(4).lockIcon.Get()));
}

TEST_F(Progression, ASpecialControllerIsWonByAVideoWatchedToTheEnd) {
    Start(2);
    RewardedReady();
    ASSERT_TRUE(Special(1).Interactable());
    // Set to zero before the press so that the restart after the video is visible.
    ResumeDelay() = 0.0f;
    Special(1).Press();
    h.Step();
    EXPECT_EQ(mediation.Count("Show REWARDED"), 1);
    EXPECT_EQ(ControllerName(), "Gamepad1") << "nothing changes while the video plays";
    Watch(true);
    EXPECT_EQ(Links::Data()->GetGamepadUnlock("Special2"), 1);
    EXPECT_EQ(ControllerName(), "Special2");
    EXPECT_FALSE(Shown(&Pads()));
    EXPECT_NEAR(ResumeDelay(), 20.0f, 0.1f);

    // Won for good: the next showing swaps it in without a video, badge and try-out hidden.
    ShowPads();
    // Child 1 of the button is its video badge, found by position; reordering the children would
    // make this check look at something else.
    EXPECT_FALSE(Special(1).GetGameObject()->Child(1)->ActiveSelf());
    EXPECT_FALSE(Shown(&Try(1)));
    Special(1).Press();
    h.Step();
    // Still one request in total, so the second press took the saved win and asked for no video.
    EXPECT_EQ(mediation.Count("Show REWARDED"), 1);
    EXPECT_EQ(ControllerName(), "Special2");
    EXPECT_EQ(Links::Data()->GetGamepadUnlock("Special1"), 0) << "the others stay to be won";
}

TEST_F(Progression, AVideoClosedEarlyOrNotReadyWinsNothingButRestartsTheResumeTimer) {
    Start(2);
    // Start does not finish the ad initialization, so this is the state before any video exists.
    EXPECT_FALSE(Special(0).Interactable()) << "no video ready when the screen showed";
    RewardedReady();
    ResumeDelay() = 0.0f;
    Special(0).Press();
    h.Step();
    Watch(false);
    EXPECT_EQ(Links::Data()->GetGamepadUnlock("Special1"), 0);
    EXPECT_EQ(ControllerName(), "Gamepad1");
    EXPECT_TRUE(Shown(&Pads())) << "the screen stays";
    EXPECT_NEAR(ResumeDelay(), 20.0f, 0.1f);

    // Readiness is read when the screen shows: a video that goes away leaves the buttons on,
    // and the attempt then ends at once as not watched.
    mediation.SetReady(Format::Rewarded, REWARDED, false);
    ResumeDelay() = 0.0f;
    // No Watch follows here, since no video opens. The restarted delay is the evidence that the
    // attempt ended.
    Special(0).Press();
    h.Step();
    EXPECT_EQ(Links::Data()->GetGamepadUnlock("Special1"), 0);
    EXPECT_NEAR(ResumeDelay(), 20.0f, 0.1f);
}

// The first Home of a launch comes before any video has loaded: the specials stay dead only
// until one is ready, not until the next Home.
TEST_F(Progression, ASpecialShownBeforeAnyVideoLoadedAnswersOnceOneIsReady) {
    Start(1);
    // Uses a real pointer tap instead of Press, so the result depends on whether the button
    // answers the player's finger.
    Tap(Special(2));
    EXPECT_EQ(mediation.Count("Show REWARDED"), 0) << "no video to show yet";
    // RewardedReady is avoided on purpose: it shows the screen again, and this test needs the
    // button to come alive on the screen already open.
    mediation.FinishInitialization();
    h.Step();
    ASSERT_TRUE(Links::Kit()->adsManager()->IsRewardedAdReady());
    ASSERT_TRUE(Shown(&Pads())) << "the screen was not shown again";
    Tap(Special(2));
    EXPECT_EQ(mediation.Count("Show REWARDED"), 1);
    Watch(true);
    EXPECT_EQ(ControllerName(), "Special3");
}

TEST_F(Progression, TheFreeTryIsMarkedBeforeTheSwapAndIsOfferedOnlyOnce) {
    Start(2);
    ASSERT_TRUE(Shown(&Try(2)));
    EXPECT_TRUE(Try(2).Interactable()) << "the try does not wait for a video";
    bool markedFirst = false;
    // The handler reads the saved mark at the very moment the character changes. If the swap came
    // before the mark, a game interrupted between them would leave the try available again.
    ThePlayer().OnChangeCharacter.Subscribe(
        [&](Character*) { markedFirst = Links::Data()->IsControllerTested("Special3"); });
    Try(2).Press();
    h.Step();
    // Checked before the return Home, where another character change could run the handler again
    // with the mark long since saved.
    EXPECT_TRUE(markedFirst);
    EXPECT_EQ(ControllerName(), "Special3");
    EXPECT_EQ(Links::Data()->GetGamepadUnlock("Special3"), 0) << "a try is not a win";
    EXPECT_FALSE(Shown(&Pads()));
    EXPECT_EQ(mediation.Count("Show REWARDED"), 0);

    game->SetState(States::Playing);
    game->SetState(States::Home);
    h.Step();
    EXPECT_EQ(ControllerName(), "Gamepad1") << "the next map load brings the regular controller back";
    EXPECT_FALSE(Shown(&Try(2)));
    // Tries are marked per controller: using up Special3 leaves the one for Special1 on offer.
    EXPECT_TRUE(Shown(&Try(0)));
}

// Each showing may attach listeners, so without removal three more showings would make one press
// act several times.
TEST_F(Progression, RepeatedShowingsNeverStackTheButtonsListeners) {
    Start(2);
    for (int i = 0; i < 3; ++i)
        ShowPads();
    EXPECT_EQ(Special(0).OnClick().ListenerCount(), 1u);
    EXPECT_EQ(Try(0).OnClick().ListenerCount(), 1u);
    // Pressing proves that the single listener left is one that works, not just that the count is
    // right.
    Try(0).Press();
    h.Step();
    EXPECT_EQ(ControllerName(), "Special1");
}

// Both screens lie on the screen at the reference size and at two desktop sizes, their
// buttons are tall enough to tap, the controller panel leaves the home screen's Play
// button uncovered, and a real tap on a try-out button swaps the controller.
TEST(ProgressionLayout, BothScreensFitTheirButtonsAnswerTapsAndPlayStaysUncovered) {
    for (glm::ivec2 size : {glm::ivec2(1248, 2688), glm::ivec2(624, 1344), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Session s;
        // Set before Start, so the scene is loaded and laid out at the size under test.
        engine::Screen::SetSize(size.x, size.y);
        s.Start(2);
        const float scale = static_cast<float>(size.y) / engine::Screen::ReferenceHeight;
        // Shown directly, without a win, and given time for the bar to finish so that Next has
        // appeared when the images are measured.
        s.Unlock().Display();
        s.h.StepSeconds(1.1);
        for (AMenu* screen : std::vector<AMenu*>{&s.Unlock(), &s.Pads()}) {
            screen->Display();
            s.h.Step();
            for (auto* image : screen->GetGameObject()->GetComponentsInChildren<engine::UiImage>()) {
                const engine::Rect r = test_support::PixelBounds(image);
                const std::string& name = image->GetGameObject()->Name();
                // One pixel of tolerance on each side absorbs rounding when the layout is scaled.
                EXPECT_GE(r.x, -1.0f) << name;
                EXPECT_LE(r.Max().x, size.x + 1.0f) << name;
                EXPECT_GE(r.y, -1.0f) << name;
                EXPECT_LE(r.Max().y, size.y + 1.0f) << name;
                if (image->GetGameObject()->GetComponent<engine::Button>()) {
                    // The minimum scales with screen height, with 5 percent to spare. At 1344
                    // pixels, half the reference height of 2688, it is 160 * 0.5 * 0.95 = 76
                    // pixels.
                    EXPECT_GE(r.height, 160.0f * scale * 0.95f) << name;
                }
            }
        }
        // Put away before the overlap check and the tap, which concern only the controller screen
        // over the home screen.
        s.Unlock().Hide();
        const engine::Rect play = test_support::PixelBounds(
            s.game->menuHome->bPlay->GetGameObject()->GetComponent<engine::UiImage>());
        for (auto* image : s.Pads().GetGameObject()->GetComponentsInChildren<engine::UiImage>()) {
            const engine::Rect r = test_support::PixelBounds(image);
            // Two rectangles are apart if one lies wholly to one side of the other; sharing an
            // edge still counts as apart.
            const bool apart =
                r.Max().x <= play.x || r.x >= play.Max().x || r.Max().y <= play.y || r.y >= play.Max().y;
            EXPECT_TRUE(apart) << image->GetGameObject()->Name() << " covers Play";
        }
        const engine::Rect tryOut =
            test_support::PixelBounds(s.Try(0).GetGameObject()->GetComponent<engine::UiImage>());
        const glm::vec2 centre{tryOut.x + tryOut.width / 2, tryOut.y + tryOut.height / 2};
        engine::Input::PointerDown(0, centre);
        s.h.Step();
        engine::Input::PointerUp(0, centre);
        s.h.Step();
        EXPECT_EQ(s.ControllerName(), "Special1");
    }
    // The screen size is static and outlives the sessions, so the reference size is put back for
    // whatever test runs next.
    engine::Screen::SetSize(1248, 2688);
}
