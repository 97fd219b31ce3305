/*
 * Drives the advertising manager against a recording mediation service and checks when an ad may
 * go up and what its end must put right. An interstitial follows a fixed path: the first request
 * of a run arms the pacing, the cooldown runs down, a later request shows, and the display and
 * close reports from mediation drive the pause, the watched count, the callback and the next
 * cooldown. Tests that need an interstitial on screen therefore spend the arming request first,
 * then wait or pass force. Loops over a table of cases reset the runtime, so no armed state or
 * cooldown carries over.
 */
#include "AdsFixture.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"

#include <stdexcept>

using namespace kit_test;

namespace {

// Adds nothing to the shared fixture; the subclass gives these tests a suite name of their own.
class AdsPacing : public AdsTest {};

} // namespace

TEST_F(AdsPacing, FirstRequestOfARunOnlyArmsAndTheNextOneShows) {
    for (bool force : {false, true}) {
        // Arming lasts for the whole run, so without a new runtime the second pass would show at
        // its first request.
        engine::Runtime::Reset();
        mediation.ClearCalls();
        StartReady();
        RunOutCooldown();
        ASSERT_TRUE(Ads().IsInterstitialAdReady());
        int runs = 0;
        // The ad is ready and the cooldown has run out, so arming alone refuses this request.
        // Force does not get past it, and a refused request still runs its callback at once, so
        // the caller can always carry on.
        EXPECT_FALSE(Ads().ShowInterstitial([&] { ++runs; }, -1, force)) << force;
        EXPECT_EQ(runs, 1) << force;
        EXPECT_EQ(mediation.Count("Show INTER"), 0) << force;
        EXPECT_FALSE(MusicPaused()) << force;

        EXPECT_TRUE(Ads().ShowInterstitial([&] { ++runs; }, -1, force)) << force;
        EXPECT_EQ(mediation.Count("Show INTER inter"), 1) << force;
        EXPECT_EQ(runs, 1) << "the callback waits for the close";
        EXPECT_TRUE(MusicPaused()) << force;
        // The close brings the count from 1 to 2: the first run came from the refused request, the
        // second from the ad that was shown.
        Watch(Format::Interstitial, INTER);
        EXPECT_EQ(runs, 2) << force;
        EXPECT_FALSE(MusicPaused()) << force;
        // A repeated close report runs nothing again.
        mediation.Hide(Format::Interstitial, INTER);
        EXPECT_EQ(runs, 2) << force;
    }
}

TEST_F(AdsPacing, CooldownRunsInRealTimeAndOnlyForceSkipsIt) {
    StartReady();
    EXPECT_FLOAT_EQ(Ads().delayInterstitial(), 20.0f);
    // Spends the arming request, so the refusal further down can come from the cooldown alone.
    Ads().ShowInterstitial();
    // The game is paused, the cooldown still runs.
    engine::Time::SetTimeScale(0.0f);
    // Five seconds of real time at time scale 0 take the cooldown from 20 to 15. A countdown in
    // game time would still stand at 20.
    h.StepSeconds(5.0);
    EXPECT_NEAR(Ads().delayInterstitial(), 15.0f, 0.05f);

    int runs = 0;
    EXPECT_FALSE(Ads().ShowInterstitial([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(mediation.Count("Show INTER"), 0);
    EXPECT_TRUE(Ads().ShowInterstitial([&] { ++runs; }, -1, true));
    EXPECT_EQ(mediation.Count("Show INTER"), 1);
    // The close starts a full 20 seconds again, although the forced show came with 15 still left.
    Watch(Format::Interstitial, INTER);
    EXPECT_EQ(runs, 2);
    EXPECT_FLOAT_EQ(Ads().delayInterstitial(), 20.0f);

    // A little more than the 20 seconds, so rounding in the summed frame times cannot leave a
    // remainder.
    h.StepSeconds(20.2);
    EXPECT_TRUE(Ads().ShowInterstitial([&] { ++runs; }));
    EXPECT_EQ(mediation.Count("Show INTER"), 2);
}

TEST_F(AdsPacing, NothingReadyRunsTheCallbackAtOnceAndPausesNoMusic) {
    // Must be set before the start, because the first loads are requested there and would
    // otherwise come back ready.
    mediation.readyOnLoad = false;
    StartReady();
    ArmAndRunOut();
    int runs = 0;
    // Arming and cooldown are already out of the way, so readiness alone decides here, and force
    // does not replace a loaded ad.
    EXPECT_FALSE(Ads().ShowInterstitial([&] { ++runs; }, -1, true));
    std::vector<bool> results;
    EXPECT_FALSE(Ads().ShowRewarded([&](bool watched) { results.push_back(watched); }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(Ads().IsRewardedAdReady());
    EXPECT_FALSE(MusicPaused());
    EXPECT_EQ(mediation.Count("Show INTER"), 0);
    EXPECT_EQ(mediation.Count("Show REWARDED"), 0);
}

// The long first delay applies only while all of these hold: first launch, the config switch on, a
// delay above 0 and no interstitial watched yet. It then beats even an override, so an override of
// 5 still gives 300 on the first launch but 5 on the second. An override of -1 means none and
// leaves the normal 20.
TEST_F(AdsPacing, DelayInForceFollowsLaunchWatchedCountAndOverride) {
    struct Case {
        int launchesBefore;
        bool useCustom;
        float firstDelay;
        int watched;
        float override_;
        float expected;
    };
    for (Case c : {Case{0, true, 300, 0, -1, 300}, Case{1, true, 300, 0, -1, 20},
                   Case{0, false, 300, 0, -1, 20}, Case{0, true, 300, 1, -1, 20}, Case{0, true, 0, 0, -1, 20},
                   Case{0, true, 300, 0, 5, 300}, Case{1, true, 300, 0, 5, 5}}) {
        engine::Runtime::Reset();
        // The stored counts outlive a runtime reset, so they are wiped and written again before
        // the start reads them.
        ADataManager::DeleteAll(true);
        ADataManager::SetInt(HVDataManager::PLAYER_LAUNCH_COUNT, c.launchesBefore);
        ADataManager::SetInt(HVDataManager::INTERSTITIALS_NB, c.watched);
        config->useCustomFirstInterDelay = c.useCustom;
        config->firstInterstitialDelay = c.firstDelay;
        StartAds();
        // The override has to be in place before initialization finishes, since a cooldown that is
        // already running keeps the length it began with.
        Ads().delayInterstitialOverride = c.override_;
        mediation.FinishInitialization();
        EXPECT_FLOAT_EQ(Ads().delayInterstitial(), c.expected)
            << c.launchesBefore << " " << c.useCustom << " " << c.firstDelay << " " << c.watched << " "
            << c.override_;
    }
}

TEST_F(AdsPacing, FirstLaunchDelayEndsWithTheFirstInterstitialWatched) {
    config->useCustomFirstInterDelay = true;
    StartReady();
    EXPECT_FLOAT_EQ(Ads().delayInterstitial(), 300.0f);
    // This request only arms; the forced one after it shows although nearly 300 seconds are left.
    Ads().ShowInterstitial();
    EXPECT_TRUE(Ads().ShowInterstitial({}, -1, true));
    Watch(Format::Interstitial, INTER);
    EXPECT_EQ(Data().GetInterstitialsNb(), 1);
    // The restart at the close already sees the watched count of 1, which is why it picks 20 and
    // not 300 again.
    EXPECT_FLOAT_EQ(Ads().delayInterstitial(), 20.0f);
}

TEST_F(AdsPacing, OverrideTakesEffectAtTheNextRestartOnly) {
    StartReady();
    ArmAndRunOut();
    Ads().delayInterstitialOverride = 5;
    // The cooldown had run out before the override was set, and the new length does not bring it
    // back.
    EXPECT_LE(Ads().delayInterstitial(), 0.0f);
    EXPECT_TRUE(Ads().ShowInterstitial());
    Watch(Format::Interstitial, INTER);
    EXPECT_FLOAT_EQ(Ads().delayInterstitial(), 5.0f);
    Ads().delayInterstitialOverride = -1;
    // Taking the override away does not touch the running cooldown either: it stays at 5 and
    // returns to 20 at the next close.
    EXPECT_FLOAT_EQ(Ads().delayInterstitial(), 5.0f);
    h.StepSeconds(5.2);
    EXPECT_TRUE(Ads().ShowInterstitial());
    Watch(Format::Interstitial, INTER);
    EXPECT_FLOAT_EQ(Ads().delayInterstitial(), 20.0f);
}

TEST_F(AdsPacing, GameStandsStillDuringAFullScreenAdAndGetsItsScaleBack) {
    struct Case {
        const char* pauseSwitch;
        Format format;
        float during;
    };
    for (Case c : {Case{"true", Format::Interstitial, 0.0f}, Case{"true", Format::Rewarded, 0.0f},
                   Case{"false", Format::Interstitial, 0.5f}}) {
        engine::Runtime::Reset();
        config = ConfigFromAsset(std::string(R"({"PauseGameDuringAd": )") + c.pauseSwitch + "}");
        ConfigureAds(config);
        StartReady();
        ArmAndRunOut();
        // Half speed instead of 1 shows that the close puts back the scale it found and not a
        // fixed default.
        engine::Time::SetTimeScale(0.5f);
        const std::string& unit = c.format == Format::Rewarded ? REWARDED : INTER;
        if (c.format == Format::Rewarded)
            Ads().ShowRewarded([](bool) {});
        else
            Ads().ShowInterstitial();
        EXPECT_EQ(engine::Time::TimeScale(), 0.5f) << "paused only once on screen";
        mediation.Display(c.format, unit);
        EXPECT_EQ(engine::Time::TimeScale(), c.during) << c.pauseSwitch;
        EXPECT_TRUE(Ads().IsInterstitialOrRewardedVisible());
        // Game time is compared exactly: at scale 0 three seconds of frames add nothing to it,
        // while at 0.5 they add 1.5 seconds.
        double gameTime = engine::Time::GameTimeD();
        h.StepSeconds(3);
        EXPECT_EQ(engine::Time::GameTimeD() == gameTime, c.during == 0.0f) << c.pauseSwitch;
        mediation.Hide(c.format, unit);
        EXPECT_EQ(engine::Time::TimeScale(), 0.5f) << c.pauseSwitch;
        EXPECT_FALSE(Ads().IsInterstitialOrRewardedVisible());
    }
}

// The scale is saved at the display report and put back at the close. A close with no display
// before it has nothing saved and must leave the scale as it is.
TEST_F(AdsPacing, CloseWithoutADisplayLeavesTheTimeScaleAlone) {
    StartReady();
    ArmAndRunOut();
    engine::Time::SetTimeScale(0.7f);
    Ads().ShowInterstitial();
    mediation.Hide(Format::Interstitial, INTER);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.7f);
    // Nor does a second display report save the paused scale over the real one.
    RunOutCooldown();
    Ads().ShowInterstitial();
    mediation.Display(Format::Interstitial, INTER);
    // If this report saved the scale again it would save 0, and the close would then leave the
    // game frozen.
    mediation.Display(Format::Interstitial, INTER);
    mediation.Hide(Format::Interstitial, INTER);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.7f);
    // Two attempts, two display reports and two closes add up to one watched interstitial.
    EXPECT_EQ(Data().GetInterstitialsNb(), 1);
}

TEST_F(AdsPacing, RewardedCallbackLearnsWhetherTheVideoWasWatched) {
    StartReady();
    for (bool toTheEnd : {true, false}) {
        std::vector<bool> results;
        // The second pass depends on the reload that follows the first close.
        ASSERT_TRUE(Ads().IsRewardedAdReady());
        EXPECT_TRUE(Ads().ShowRewarded([&](bool watched) { results.push_back(watched); }));
        EXPECT_TRUE(results.empty());
        Watch(Format::Rewarded, REWARDED, toTheEnd);
        EXPECT_EQ(results, std::vector<bool>{toTheEnd});
        mediation.Hide(Format::Rewarded, REWARDED);
        EXPECT_EQ(results.size(), 1u) << "a repeated close runs nothing again";
    }
    // Both videos count, also the one left early: this number tells how many were shown, not how
    // many earned a reward.
    EXPECT_EQ(Data().GetRewardedsNb(), 2);
    EXPECT_EQ(Analytics().EventCount("rewarded_show"), 2);
}

TEST_F(AdsPacing, ASecondRewardedRequestWhileOneIsUpGetsFalseAndLeavesTheFirstAlone) {
    StartReady();
    std::vector<std::string> results;
    Ads().ShowRewarded([&](bool watched) { results.push_back(watched ? "first:true" : "first:false"); });
    // Makes a second video ready, so the refusal can only come from the one still on screen.
    mediation.SetReady(Format::Rewarded, REWARDED, true);
    EXPECT_FALSE(Ads().ShowRewarded(
        [&](bool watched) { results.push_back(watched ? "second:true" : "second:false"); }));
    Watch(Format::Rewarded, REWARDED);
    // The refused request answers at once and so comes first; the first request hears its result
    // at the close.
    EXPECT_EQ(results, (std::vector<std::string>{"second:false", "first:true"}));
}

// The override wins over the config switch in both directions, and NoOverride lets the switch
// decide. Ten of the 20 seconds have passed when the video closes, so 20 left means a restart and
// 10 left means the cooldown was not touched.
TEST_F(AdsPacing, RewardedCloseRestartsTheCooldownOnlyUnderTheResetRule) {
    struct Case {
        AdsManager::BooleanOverride override_;
        bool configSwitch;
        bool resets;
    };
    using O = AdsManager::BooleanOverride;
    for (Case c : {Case{O::NoOverride, false, false}, Case{O::NoOverride, true, true},
                   Case{O::True, false, true}, Case{O::False, true, false}}) {
        engine::Runtime::Reset();
        config->rewardedResetDelay = c.configSwitch;
        StartReady();
        Ads().rewardedResetDelayOverride = c.override_;
        h.StepSeconds(10);
        Ads().ShowRewarded([](bool) {});
        Watch(Format::Rewarded, REWARDED);
        EXPECT_NEAR(Ads().delayInterstitial(), c.resets ? 20.0f : 10.0f, 0.05f)
            << static_cast<int>(c.override_) << " " << c.configSwitch;
    }
}

TEST_F(AdsPacing, WatchedCountsReachTheirMilestonesOnce) {
    StartReady();
    // The arming request shows nothing, so the ten forced shows below make exactly ten watched
    // interstitials.
    Ads().ShowInterstitial();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Ads().ShowInterstitial({}, -1, true)) << i;
        Watch(Format::Interstitial, INTER);
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Ads().ShowRewarded([](bool) {})) << i;
        Watch(Format::Rewarded, REWARDED);
    }
    EXPECT_EQ(Data().GetInterstitialsNb(), 10);
    EXPECT_EQ(Analytics().EventCount("interstitial_show"), 10);
    // Comparing the whole list also proves that none of the counts on the way to 10 sent a
    // milestone.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10_interstitials_watched", "2_rewardeds_watched"}));
    EXPECT_EQ(analytics.Count("hv_10_interstitials_watched"), 1);
    EXPECT_EQ(analytics.Count("hv_2_rewardeds_watched"), 1);
}

// The game's callback runs in the middle of the close. An exception that escaped it would skip the
// steps still to come, leaving the music silent, the cooldown run out and no new ad loading.
TEST_F(AdsPacing, ThrowingCallbackIsLoggedAndTheCloseStillCompletes) {
    StartReady();
    ArmAndRunOut();
    Ads().ShowInterstitial([] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(MusicPaused());
    Watch(Format::Interstitial, INTER);
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error,
                                 "[Zelmark - Ads] Error during interstitial end callback: boom"));
    EXPECT_FLOAT_EQ(Ads().delayInterstitial(), 20.0f);
    EXPECT_FALSE(MusicPaused());

    Ads().ShowRewarded([](bool) { throw std::runtime_error("bang"); });
    Watch(Format::Rewarded, REWARDED);
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error,
                                 "[Zelmark - Ads] Error during rewarded end callback: bang"));
    // One load from the start and one after the close, so the reload survived the exception.
    EXPECT_EQ(mediation.Count("Load REWARDED"), 2);
}

TEST_F(AdsPacing, DisplayFailureEndsTheAttemptAsACloseWould) {
    StartReady();
    ArmAndRunOut();
    int runs = 0;
    // A delay of 0 puts the overlay up, which lets the test see that a failed display takes it
    // down again.
    Ads().ShowInterstitial([&] { ++runs; }, 0);
    EXPECT_TRUE(overlay->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(MusicPaused());
    mediation.FailDisplay(Format::Interstitial, INTER);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(overlay->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(MusicPaused());
    EXPECT_EQ(mediation.Count("Load INTER"), 2);
    EXPECT_EQ(Data().GetInterstitialsNb(), 0);
    EXPECT_LE(Ads().delayInterstitial(), 0.0f) << "nothing was watched: the cooldown stays run out";

    std::vector<bool> results;
    Ads().ShowRewarded([&](bool watched) { results.push_back(watched); });
    mediation.FailDisplay(Format::Rewarded, REWARDED);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(mediation.Count("Load REWARDED"), 2);
    // The attempt is over: the next request shows again.
    EXPECT_TRUE(Ads().ShowInterstitial([&] { ++runs; }));
}

TEST_F(AdsPacing, DelayedInterstitialWaitsInGameTimeBehindTheOverlay) {
    StartReady();
    ArmAndRunOut();
    int runs = 0;
    // True means the request was accepted: the ad itself goes up only after the delay, and the
    // callback still waits for the close.
    EXPECT_TRUE(Ads().ShowInterstitial([&] { ++runs; }, 1.0f));
    EXPECT_TRUE(overlay->GetGameObject()->ActiveSelf());
    EXPECT_EQ(mediation.Count("Show INTER"), 0);
    // A second request while the first waits does not take its callback.
    EXPECT_FALSE(Ads().ShowInterstitial([&] { runs += 10; }));
    EXPECT_EQ(runs, 10);
    h.StepSeconds(1.2);
    EXPECT_EQ(mediation.Count("Show INTER"), 1);
    Watch(Format::Interstitial, INTER);
    EXPECT_EQ(runs, 11);
    EXPECT_FALSE(overlay->GetGameObject()->ActiveSelf());
}
