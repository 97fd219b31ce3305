/*
 * Drives the game scene through its states to check how bonuses are unlocked, switched on, used up
 * and stored, and how the home screen offers them for a rewarded video. An unlock sets a number of
 * rounds, entering Playing switches the active bonuses on, and a win or a loss takes one round
 * off. BonusScene loads the game and moves it between states; OfferScene adds recorded
 * advertisements and the offer's buttons. The module is reached through static calls, so a scene
 * must be started before it is used.
 */
#include "Links.h"

#include "Src/Packages/Scripts/BonusModule.h"
#include "Src/Packages/Scripts/ExcludeBonus.h"
#include "Src/Packages/UIBonus/BMReward.h"
#include "Src/Packages/UIBonus/BonusButton.h"
#include "Src/Scripts/InterAfterPause.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Character.h"

#include "Zelmark/Scripts/AdsManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Holvane;
using game_test::Links;
using States = Game::States;

namespace {

// The game scene with its five bonuses, in list order BLACK_HOLE, LASER_LINK, LIGHTNING,
// METEOR, SPIKE_BALL; LASER_LINK alone does not use the extra button.
struct BonusScene {
    engine::test::Harness h;
    Game* game = nullptr;

    void Start(int level = 3) {
        // The level is written before the scene loads, since the home screen decides on its offer
        // while starting up.
        h.Prefs().SetInt("LEVEL1", level);
        Load();
    }
    // A fresh run over the same device preferences.
    void Load() {
        game = game_test::StartGameScene(h);
        // A failed ASSERT in a helper leaves just the helper, not the test that called it, so the
        // test would carry on with what was loaded so far.
        ASSERT_NE(game, nullptr);
        ASSERT_NE(BonusModule::Instance(), nullptr);
    }
    // Every state change is followed by one frame, so work left to the next update or to the end
    // of the frame is done before the test looks.
    void Set(States state) {
        game->SetState(state);
        h.Step();
    }
    // Null for an unknown key. Rounds dereferences the result directly, so it must be given a key
    // from the list.
    Bonus* Find(const std::string& key) const {
        for (const auto& b : BonusModule::Instance()->bonuses())
            if (b->key == key) return b.Get();
        return nullptr;
    }
    int Rounds(const std::string& key) const { return Find(key)->persistence(); }
    // A missing character or button counts as not shown, so a false here does not by itself prove
    // that the button exists.
    bool ExtraShown() const {
        Character* c = game->player()->character.Get();
        return c && c->ActionExtra && c->ActionExtra->ActiveSelf();
    }
    void Exclude(std::vector<std::string> keys) {
        // The exclusions live on the map. Reset follows so that the module takes the new component
        // into account instead of what it knew before.
        game->map()->GetGameObject()->AddComponent<ExcludeBonus>()->bonuses = std::move(keys);
        BonusModule::Reset();
    }
    static std::vector<std::string> Keys(const std::vector<Bonus*>& bonuses) {
        std::vector<std::string> keys;
        for (const Bonus* b : bonuses)
            keys.push_back(b->key);
        return keys;
    }
};

struct Bonuses : ::testing::Test, BonusScene {};

} // namespace

TEST_F(Bonuses, TheModuleHoldsOneInstanceOfEachBonusUnderTheGameObject) {
    Start();
    const auto& bonuses = BonusModule::Instance()->bonuses();
    ASSERT_EQ(bonuses.size(), 5u);
    // The order matters: tests below compare whole lists, and one relies on SPIKE_BALL coming
    // after METEOR.
    EXPECT_EQ(Keys(BonusModule::GetInactiveBonuses()),
              (std::vector<std::string>{"BLACK_HOLE", "LASER_LINK", "LIGHTNING", "METEOR", "SPIKE_BALL"}));
    for (const auto& b : bonuses) {
        EXPECT_EQ(b->GetGameObject()->GetTransform()->Parent(), game->GetGameObject()->GetTransform());
        EXPECT_EQ(b->persistence(), 0);
        EXPECT_TRUE(b->sprite) << b->key;
    }
    EXPECT_TRUE(BonusModule::GetActiveBonuses().empty());
}

TEST_F(Bonuses, ASecondModuleRemovesItselfAndKeepsTheFirst) {
    Start();
    BonusModule* first = BonusModule::Instance();
    auto* other = engine::GameObject::Create("Other");
    other->AddComponent<BonusModule>();
    // The second module takes itself away during this frame. Before it, the component would still
    // be found on its object.
    h.Step();
    EXPECT_EQ(BonusModule::Instance(), first);
    EXPECT_EQ(other->GetComponent<BonusModule>(), nullptr);
    EXPECT_NE(h.Find("Other"), nullptr) << "its object stays";
}

TEST_F(Bonuses, TimedBonusIsOnForItsRoundsAndEachWinOrLoseTakesOne) {
    Start();
    BonusModule::UnlockBonus("METEOR", 2);
    EXPECT_TRUE(BonusModule::IsBonusActive("METEOR"));
    EXPECT_FALSE(ExtraShown()) << "switched on only when play starts";

    // Rounds go from 2 to 1 at the win and to 0 at the loss, while going Home leaves them alone.
    // The button follows a slower rule: it is set when play starts, so it outlasts the last round
    // until the next Playing.
    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
    Set(States::Home); // Back: neither a win nor a loss
    EXPECT_EQ(Rounds("METEOR"), 2);
    Set(States::Playing);
    Set(States::Win);
    EXPECT_EQ(Rounds("METEOR"), 1);
    EXPECT_TRUE(ExtraShown()) << "stays on through the result screens";
    Set(States::Home);
    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
    Set(States::Lose);
    EXPECT_EQ(Rounds("METEOR"), 0);
    EXPECT_FALSE(BonusModule::IsBonusActive("METEOR"));
    Set(States::Win); // skipped from the lose screen
    EXPECT_EQ(Rounds("METEOR"), 0) << "never below 0";
    Set(States::Home);
    EXPECT_EQ(Keys(BonusModule::GetInactiveBonuses()).size(), 5u);
    Set(States::Playing);
    EXPECT_FALSE(ExtraShown()) << "the next play switches it off";
}

TEST_F(Bonuses, LoseThenSkipToWinTakesTwoRounds) {
    Start();
    // A loss and the skip to a win are two state changes and each takes a round: 3 - 1 - 1 = 1.
    BonusModule::UnlockBonus("LIGHTNING", 3);
    Set(States::Playing);
    Set(States::Lose);
    Set(States::Win);
    EXPECT_EQ(Rounds("LIGHTNING"), 1);
}

TEST_F(Bonuses, AllAreSwitchedOffBeforeAnyIsSwitchedOn) {
    // SPIKE_BALL comes after METEOR in the list: were each switched off just before its own
    // turn, it would hide the button that METEOR has just shown.
    Start();
    BonusModule::UnlockBonus("METEOR", 1);
    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
}

TEST_F(Bonuses, TheButtonlessBonusShowsNoExtraButton) {
    Start();
    BonusModule::UnlockBonus("LASER_LINK", 1);
    Set(States::Playing);
    EXPECT_FALSE(ExtraShown());
    EXPECT_EQ(Keys(BonusModule::GetActiveBonuses()), std::vector<std::string>{"LASER_LINK"});
}

TEST_F(Bonuses, PermanentUnlockIsStoredWithoutSuffixNeverCountsDownAndSurvivesARestart) {
    Start();
    // FULLY_UNLOCK is -1, and the same number serves as the count in memory and as the stored
    // value under "BONUS" plus the key. Being negative, it must be kept out of the countdown, or
    // it would drift to -2 and no longer be recognised on loading.
    BonusModule::UnlockBonus("SPIKE_BALL", BonusModule::FULLY_UNLOCK);
    BonusModule::UnlockBonus("METEOR", 2);
    EXPECT_EQ(h.Prefs().GetInt("BONUSSPIKE_BALL", 0), -1);
    EXPECT_FALSE(h.Prefs().HasKey("BONUSSPIKE_BALL1"));
    EXPECT_FALSE(h.Prefs().HasKey("BONUSMETEOR")) << "a timed unlock lives in memory only";
    // This run holds one win and one loss, which uses up METEOR's two rounds. That is why METEOR
    // is back among the inactive below while SPIKE_BALL is not.
    for (States s : {States::Playing, States::Win, States::Home, States::Playing, States::Lose})
        Set(s);
    EXPECT_EQ(Rounds("SPIKE_BALL"), -1);
    EXPECT_EQ(Keys(BonusModule::GetInactiveBonuses()),
              (std::vector<std::string>{"BLACK_HOLE", "LASER_LINK", "LIGHTNING", "METEOR"}));

    BonusModule::UnlockBonus("LIGHTNING", 2);
    // Loading again over the same preferences stands for a restart. The permanent unlock comes
    // back from storage; LIGHTNING's two rounds were held in memory and are gone.
    Load();
    EXPECT_EQ(Rounds("SPIKE_BALL"), -1);
    EXPECT_EQ(Rounds("LIGHTNING"), 0);
    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
}

TEST_F(Bonuses, StoredValuesOtherThanPermanentAreIgnored) {
    // Written before Start, because stored unlocks are read when the scene loads. One value is a
    // number other than -1, the other is the right text stored as a string; neither may unlock
    // anything.
    h.Prefs().SetInt("BONUSMETEOR", 3);
    h.Prefs().SetString("BONUSLIGHTNING", "-1");
    Start();
    EXPECT_EQ(Rounds("METEOR"), 0);
    EXPECT_EQ(Rounds("LIGHTNING"), 0);
}

TEST_F(Bonuses, UnknownKeysChangeNothing) {
    Start();
    BonusModule::UnlockBonus("meteor", 2); // keys are case-sensitive
    // Storing does not depend on finding the bonus, so a mistyped key leaves an entry in the
    // preferences that matches nothing in the list.
    BonusModule::UnlockBonus("NOPE", BonusModule::FULLY_UNLOCK);
    EXPECT_TRUE(BonusModule::GetActiveBonuses().empty());
    EXPECT_FALSE(BonusModule::IsBonusActive("NOPE"));
    EXPECT_EQ(h.Prefs().GetInt("BONUSNOPE", 0), -1) << "the permanent flag is still written";
}

TEST_F(Bonuses, AnExcludedBonusIsNeitherListedNorSwitchedOnButStillCountsDown) {
    Start();
    BonusModule::UnlockBonus("METEOR", 2);
    // METEOR is unlocked first and excluded after, so it has rounds to lose. LIGHTNING has none,
    // and drops out of the inactive list all the same: an excluded bonus appears in neither list.
    Exclude({"METEOR", "LIGHTNING"});
    EXPECT_FALSE(BonusModule::IsBonusActive("METEOR"));
    EXPECT_TRUE(BonusModule::GetActiveBonuses().empty());
    EXPECT_EQ(Keys(BonusModule::GetInactiveBonuses()),
              (std::vector<std::string>{"BLACK_HOLE", "LASER_LINK", "SPIKE_BALL"}));
    Set(States::Playing);
    EXPECT_FALSE(ExtraShown());
    Set(States::Win);
    // Exclusion hides the bonus but does not pause it: the win takes a round, 2 - 1 = 1, though
    // METEOR could not be used.
    EXPECT_EQ(Rounds("METEOR"), 1);

    Set(States::Home); // the next map has no exclusions
    // With the exclusions out of the way, the one round left is enough to make METEOR active and
    // to show its button at the next play.
    BonusModule::Reset();
    EXPECT_TRUE(BonusModule::IsBonusActive("METEOR"));
    Set(States::Playing);
    EXPECT_TRUE(ExtraShown());
}

namespace {

using Format = engine::IAdMediationService::Format;
const std::string REWARDED = "desktop-rewarded";

// The offer of the home screen over recording advertisements.
struct OfferScene : BonusScene {
    // The harness belongs to the base class, so it is built before the recording service and
    // destroyed after it.
    engine::RecordingAdMediationService mediation;

    // Null if the home screen's menu is of another type. The helpers below use it unchecked, so
    // they need a started scene.
    BMReward* Offer() const { return dynamic_cast<BMReward*>(game->menuHome->bonusMenu.Get()); }
    bool OfferShown() const { return Offer()->GetGameObject()->ActiveInHierarchy(); }
    bool PlayShown() const { return game->menuHome->bPlay->GetGameObject()->ActiveSelf(); }
    engine::GameObject* NoThanks() const { return Offer()->bNoThanks->GetGameObject(); }
    // The offer's buttons, in the order they were made; removed ones go at the end of a frame.
    std::vector<BonusButton*> Offered() const {
        // Inactive buttons are included, so leftovers that are hidden but not yet removed show up
        // in the count.
        return Offer()->GetGameObject()->GetComponentsInChildren<BonusButton>(true);
    }
    std::vector<std::string> OfferedKeys() const {
        std::vector<std::string> keys;
        for (BonusButton* b : Offered())
            keys.push_back(b->data()->key);
        return keys;
    }
    float ResumeDelay() const { return game->interAfterPause->delayOpenAd; }
    void AdsReady() {
        mediation.FinishInitialization();
        // Finishing the set-up is not enough: the manager also holds advertisements back for a
        // while, so the clock is run 0.2 s past that delay. The scene must be started first, as
        // the delay is read from it.
        h.StepSeconds(Links::Kit()->adsManager()->delayInterstitial() + 0.2);
    }
    void Watch(bool toTheEnd) {
        mediation.Display(Format::Rewarded, REWARDED);
        // The reward arrives between opening and closing, so the outcome is known by the time the
        // video is hidden. Without it, the same sequence is a video closed early. The last frame
        // lets the game act on the result.
        if (toTheEnd) mediation.Reward(REWARDED);
        mediation.Hide(Format::Rewarded, REWARDED);
        h.Step();
    }
    void Press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->Press();
        h.Step();
    }
};

struct BonusOffer : ::testing::Test, OfferScene {};

} // namespace

TEST_F(BonusOffer, OnTheFirstLevelItNeverStaysAndPlayIsShown) {
    Start(1);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(PlayShown());
    // Checked again after a frame, since buttons made and then dropped while the scene loaded
    // would be gone only by now.
    h.Step();
    EXPECT_TRUE(Offered().empty());
}

TEST_F(BonusOffer, StandsInForPlayWithTwoDifferentBonusesAtRandom) {
    Start(3);
    ASSERT_TRUE(OfferShown());
    EXPECT_FALSE(PlayShown());
    EXPECT_TRUE(NoThanks()->ActiveSelf());
    std::set<std::string> seen;
    // If the pairs are drawn evenly, a given bonus is missed with a chance of 3 in 5 each time, so
    // over 40 draws about one in a billion. Failing to see all five then points to the choice, not
    // to bad luck.
    for (int i = 0; i < 40; ++i) {
        Offer()->Hide();
        Offer()->Display();
        // The frame clears away the buttons of the offer just hidden. Counting before it would
        // find the old pair as well as the new one.
        h.Step();
        const std::vector<std::string> keys = OfferedKeys();
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_NE(keys[0], keys[1]);
        seen.insert(keys.begin(), keys.end());
    }
    EXPECT_EQ(seen.size(), 5u) << "every inactive bonus gets offered";
}

TEST_F(BonusOffer, OffersOnlyWhatTheMapAllowsAndClosesWithNothingLeft) {
    struct Case {
        std::vector<std::string> excluded;
        std::vector<std::string> offered;
    };
    for (const Case& c : {Case{{"BLACK_HOLE", "LASER_LINK", "LIGHTNING", "SPIKE_BALL"}, {"METEOR"}},
                          Case{{"BLACK_HOLE", "LASER_LINK", "LIGHTNING", "METEOR", "SPIKE_BALL"}, {}}}) {
        // Each case has a scene of its own, so the exclusions added to one map cannot carry over
        // to the next. With four bonuses excluded, the offer opens with a single button instead of
        // two; with all five, it closes and Play takes its place.
        OfferScene s;
        s.Start(3);
        s.game->map()->GetGameObject()->AddComponent<ExcludeBonus>()->bonuses = c.excluded;
        s.Offer()->Hide();
        s.Offer()->Display();
        s.h.Step();
        EXPECT_EQ(s.OfferedKeys(), c.offered);
        EXPECT_EQ(s.OfferShown(), !c.offered.empty());
        EXPECT_EQ(s.PlayShown(), c.offered.empty());
    }
}

TEST(OfferVideo, OnlyAVideoWatchedToTheEndWinsTheBonus) {
    enum class Video { NotReady, ClosedEarly, Watched };
    for (Video video : {Video::NotReady, Video::ClosedEarly, Video::Watched}) {
        SCOPED_TRACE(static_cast<int>(video));
        OfferScene s;
        s.Start(3);
        if (video != Video::NotReady) s.AdsReady();
        ASSERT_EQ(s.Offered().size(), 2u);
        BonusButton* button = s.Offered()[0];
        const std::string key = button->data()->key;
        // Set to zero so that the 20 seconds expected below can only come from a restart of the
        // timer.
        s.game->interAfterPause->delayOpenAd = 0.0f;
        s.Press(button->bActivate.Get());
        // With no video ready the press is answered at once and there is nothing to close, so the
        // failure path must restart the timer by itself.
        if (video != Video::NotReady) {
            ASSERT_EQ(s.mediation.Count("Show REWARDED"), 1);
            EXPECT_FLOAT_EQ(s.ResumeDelay(), 0.0f) << "nothing happens before the video closes";
            s.Watch(video == Video::Watched);
        }
        // The tolerance of 0.1 leaves room for the timer having started to run down in the frames
        // since the restart.
        EXPECT_NEAR(s.ResumeDelay(), 20.0f, 0.1f) << "the resume timer restarts whatever the result";
        const auto* image = button->bActivate->GetGameObject()->GetComponent<engine::UiImage>();
        if (video == Video::Watched) {
            EXPECT_EQ(s.Rounds(key), 2);
            EXPECT_FALSE(button->bActivate->Interactable());
            EXPECT_EQ(image->GetColor(), (engine::Color{0, 1, 0, 1}));
            // Long enough for No thanks to fade and for Play to return after it. The failed cases
            // wait the same 0.6 s, so their unchanged screen is not just a check made too early.
            s.h.StepSeconds(0.6);
            EXPECT_FALSE(s.NoThanks()->ActiveSelf()) << "No thanks fades out";
            EXPECT_TRUE(s.PlayShown());
            EXPECT_TRUE(s.OfferShown()) << "the other offer can still be won";
            // The fade leaves the image transparent, and merely switching the object on again
            // would give an invisible button. Display has to bring its alpha back to 1.
            s.Offer()->Display();
            EXPECT_FLOAT_EQ(s.NoThanks()->GetComponent<engine::UiImage>()->GetColor().a, 1.0f)
                << "a later offer shows No thanks whole";
        } else {
            EXPECT_EQ(s.Rounds(key), 0);
            EXPECT_TRUE(button->bActivate->Interactable());
            EXPECT_NE(image->GetColor(), (engine::Color{0, 1, 0, 1}));
            s.h.StepSeconds(0.6);
            EXPECT_TRUE(s.NoThanks()->ActiveSelf());
            EXPECT_FALSE(s.PlayShown());
        }
    }
}

TEST_F(BonusOffer, WinningTheSecondOfferAfterTheFadeOnlyUnlocksIt) {
    Start(3);
    AdsReady();
    // The buttons are collected before any press, because both must outlive the first win for the
    // second to be pressed.
    std::vector<BonusButton*> offered = Offered();
    ASSERT_EQ(offered.size(), 2u);
    for (BonusButton* button : offered) {
        Press(button->bActivate.Get());
        Watch(true);
        // Waiting here means that the second win comes when No thanks is already gone, so it must
        // not bring the button back or fade it a second time.
        h.StepSeconds(0.6);
    }
    EXPECT_EQ(Rounds(offered[0]->data()->key), 2);
    EXPECT_EQ(Rounds(offered[1]->data()->key), 2);
    EXPECT_FALSE(NoThanks()->ActiveSelf());
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(Keys(BonusModule::GetActiveBonuses()).size(), 2u);
}

TEST_F(BonusOffer, NoThanksStartsTheLevelWithoutABonus) {
    Start(3);
    // Starting from zero makes the restart to 20 seconds visible, here without any video being
    // involved.
    game->interAfterPause->delayOpenAd = 0.0f;
    Press(Offer()->bNoThanks.Get());
    EXPECT_EQ(game->state(), States::Playing);
    EXPECT_NEAR(ResumeDelay(), 20.0f, 0.1f);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(Offered().empty());
    EXPECT_TRUE(BonusModule::GetActiveBonuses().empty());
}

TEST_F(BonusOffer, AWonBonusKeepsTheOfferClosedUntilItsRoundsAreUsedUp) {
    Start(3);
    AdsReady();
    BonusButton* button = Offered()[0];
    const std::string key = button->data()->key;
    Press(button->bActivate.Get());
    Watch(true);
    h.StepSeconds(0.6); // Play comes back once No thanks has faded
    Press(game->menuHome->bPlay.Get());
    ASSERT_EQ(game->state(), States::Playing);
    EXPECT_FALSE(OfferShown()) << "hidden with the home screen";
    // A won bonus has two rounds. After the win one is left, so Home shows Play and no offer.
    // After the loss none is left, and the offer returns in Play's place.
    for (int round = 1; round <= 2; ++round) {
        Set(round == 1 ? States::Win : States::Lose);
        Set(States::Home);
        EXPECT_EQ(OfferShown(), round == 2) << "round " << round;
        EXPECT_EQ(PlayShown(), round != 2);
        // The second round needs play to start again before its loss. After round 2 the scene
        // stays at Home, so the offer can be looked at.
        if (round == 1) Set(States::Playing);
    }
    EXPECT_EQ(Rounds(key), 0);
    EXPECT_EQ(Offered().size(), 2u) << "the buttons left from before play are removed on closing";
}

TEST_F(BonusOffer, EachHomeOffersTwoButtonsEvenWhenPlayBeganWithTheOfferUp) {
    Start(3);
    // Repeated three times because leftovers would pile up: a pair not removed at each return Home
    // would give 4 buttons, then 6.
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        Set(States::Playing); // the offer was never closed, only hidden with the home screen
        Set(States::Lose);
        Set(States::Home);
        ASSERT_TRUE(OfferShown());
        EXPECT_EQ(Offered().size(), 2u);
        EXPECT_EQ(Offer()->bonusBtn().size(), 2u);
    }
    Offer()->Display(); // shown twice in one frame: the first offer's buttons are already out of play
    EXPECT_EQ(Offer()->bonusBtn().size(), 2u);
    // The list must hold the new pair. A button of the first offer would be inactive by now,
    // though its object may last until the frame ends.
    for (const auto& button : Offer()->bonusBtn())
        EXPECT_TRUE(button->GetGameObject()->ActiveInHierarchy());
}

TEST_F(BonusOffer, APermanentBonusClosesTheOfferExceptOnMapsThatExcludeIt) {
    BonusScene::Start(3);
    BonusModule::UnlockBonus("METEOR", BonusModule::FULLY_UNLOCK);
    // The offer was already open from the start of the scene, so it is displayed again to decide
    // anew with METEOR unlocked.
    Offer()->Display();
    EXPECT_FALSE(OfferShown());
    // Once excluded, the permanent bonus no longer counts as active, so it stops blocking the
    // offer. It must not be offered either, since the player could not use it on this map.
    game->map()->GetGameObject()->AddComponent<ExcludeBonus>()->bonuses = {"METEOR"};
    Offer()->Display();
    h.Step();
    EXPECT_TRUE(OfferShown());
    for (const std::string& key : OfferedKeys())
        EXPECT_NE(key, "METEOR");
}
