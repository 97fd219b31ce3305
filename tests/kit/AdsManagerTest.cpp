#include "AdsFixture.h"

#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/core/Scene.h"
#include "engine/services/ads/DesktopAdMediationService.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <limits>

using namespace kit_test;

namespace {

class AdsServices : public AdsTest {
protected:
    // Gives the calls recorded from the given index on, so a test can leave out those made during
    // the start. The index is clamped to the size, since one taken before the calls were cleared
    // would otherwise point past the end.
    std::vector<std::string> CallsFrom(size_t first) const {
        const auto& calls = mediation.Calls();
        return {calls.begin() + static_cast<long>(std::min(first, calls.size())), calls.end()};
    }
};

} // namespace

TEST_F(AdsServices, NoUnitWarnsOnceAndTheManagerStaysIdle) {
    // Replaces the configuration that the fixture filled with three units, and must happen before
    // the kit is built from it.
    config = std::make_shared<HVConfig>();
    StartAds();
    EXPECT_EQ(Kit().adsManager(), Kit().GetGameObject()->GetComponent<AdsManager>());
    EXPECT_EQ(h.Log().Count("[Zelmark][CONFIG][Ads] not init"), 1);
    EXPECT_TRUE(mediation.Calls().empty());
    mediation.FinishInitialization();
    // Neither the ready report nor the passing of time may wake a manager that has no unit.
    h.StepSeconds(30);
    EXPECT_FALSE(Mmp().IsInit());
    EXPECT_FALSE(Ads().IsRewardedAdReady());
    int runs = 0;
    EXPECT_FALSE(Ads().ShowInterstitial([&] { ++runs; }));
    EXPECT_FALSE(Ads().ShowInterstitial([&] { ++runs; }, -1, true));
    EXPECT_FALSE(Ads().ShowRewarded([&](bool watched) { runs += watched ? 100 : 10; }));
    // The two interstitial callbacks add 1 each and the rewarded one adds 10 for "not watched",
    // which makes 12. So each callback still runs exactly once although no ad is shown, and the
    // game flow waiting on it can go on.
    EXPECT_EQ(runs, 12);
    EXPECT_TRUE(mediation.Calls().empty());
}

TEST_F(AdsServices, StartSetsTheUserAndTheLogSwitchThenWaitsForReady) {
    for (bool verbose : {false, true}) {
        engine::Runtime::Reset();
        mediation.ClearCalls();
        config->activeLogs = verbose ? HVConfig::HVLogCategories::ApplovinMax : HVConfig::HVLogCategories{};
        StartAds();
        // Comparing the whole list pins the order too: user id and log switches are set before
        // Initialize. The extra parameter is the inverse of the verbose switch.
        EXPECT_EQ(mediation.Calls(),
                  (std::vector<std::string>{"SetUserId " + config->deviceKey(),
                                            std::string("SetVerboseLogging ") + (verbose ? "true" : "false"),
                                            std::string("ExtraParameter disable_all_logs=") +
                                                (verbose ? "false" : "true"),
                                            "Initialize"}));
        EXPECT_FALSE(Mmp().IsInit()) << "attribution waits for the mediation service";
    }
}

TEST_F(AdsServices, ReadyStartsAttributionOnceAndLoadsEachFormat) {
    StartAds();
    int mmpStarts = 0;
    // Subscribed after the kit exists but before the service is ready, so that the one start is
    // counted.
    Mmp().OnMmpsInit.Subscribe([&] { ++mmpStarts; });
    size_t before = mediation.Calls().size();
    mediation.FinishInitialization();
    // The banner is created and shown first, then the interstitial and the rewarded video load.
    EXPECT_EQ(CallsFrom(before), (std::vector<std::string>{
                                     "CreateBanner banner", "SetBannerPlacement banner MY_BANNER_PLACEMENT",
                                     "ShowBanner banner", "Load INTER inter", "Load REWARDED rewarded"}));
    EXPECT_TRUE(Mmp().IsInit());
    EXPECT_TRUE(background->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(overlay->GetGameObject()->ActiveSelf());
    // A second ready report changes nothing.
    mediation.FinishInitialization();
    EXPECT_EQ(mmpStarts, 1);
    EXPECT_EQ(mediation.Count("Load"), 2);
    EXPECT_EQ(mediation.Count("CreateBanner"), 1);
}

TEST_F(AdsServices, OnlyConfiguredFormatsStart) {
    struct Case {
        std::string inter, rewarded, banner;
        bool useBanners;
        float interval;
        std::vector<std::string> loads;
    };
    // The first case has just a rewarded unit. In the second the banner unit is set but UseBanners
    // is off. In the third an interval of -1 turns interstitials off although their unit is set.
    for (const Case& c :
         {Case{"", "rewarded", "", true, 20, {"Load REWARDED rewarded"}},
          Case{"inter", "rewarded", "banner", false, 20, {"Load INTER inter", "Load REWARDED rewarded"}},
          Case{"inter", "", "banner", true, -1, {"CreateBanner banner"}}}) {
        engine::Runtime::Reset();
        mediation.ClearCalls();
        config->AndroidInterstitial = c.inter;
        config->AndroidRewarded = c.rewarded;
        config->AndroidBanner = c.banner;
        config->UseBanners = c.useBanners;
        config->InterstitialInterval = c.interval;
        StartReady();
        // Placement and show calls are dropped, so that the comparison is about which formats
        // start.
        std::vector<std::string> loads;
        for (const auto& call : mediation.Calls())
            if (call.starts_with("Load") || call.starts_with("CreateBanner")) loads.push_back(call);
        EXPECT_EQ(loads, c.loads) << c.inter << "/" << c.rewarded << "/" << c.banner;
    }
    // Interstitials switched off at ready stay off, whatever the override says later.
    Ads().delayInterstitialOverride = 0;
    // The kit still running is the one from the last case, with the interval of -1. Neither an
    // ordinary call nor one with the third argument true, which elsewhere shows an ad without
    // waiting out the cooldown, may reach the service.
    Ads().ShowInterstitial();
    EXPECT_FALSE(Ads().ShowInterstitial({}, -1, true));
    EXPECT_EQ(mediation.Count("Show INTER"), 0);
}

TEST_F(AdsServices, LoadFailureRetriesTwoSecondsOfGameTimeLaterWithoutLimit) {
    StartReady();
    mediation.FailLoad(Format::Interstitial, INTER);
    // A second failure report while a retry is already pending must not add another retry.
    mediation.FailLoad(Format::Interstitial, INTER);
    h.StepSeconds(1.5);
    EXPECT_EQ(mediation.Count("Load INTER"), 1);
    // 1.5 and 0.6 seconds make 2.1, just past the two-second delay.
    h.StepSeconds(0.6);
    EXPECT_EQ(mediation.Count("Load INTER"), 2) << "one retry for a repeated failure report";
    mediation.FailLoad(Format::Interstitial, INTER);
    // With the time scale at 0 no game time passes, however long the harness steps. The delay
    // starts to run down once the scale is back at 1.
    engine::Time::SetTimeScale(0);
    h.StepSeconds(5);
    EXPECT_EQ(mediation.Count("Load INTER"), 2) << "the retry waits while the game is paused";
    engine::Time::SetTimeScale(1);
    h.StepSeconds(2.1);
    EXPECT_EQ(mediation.Count("Load INTER"), 3);
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Warning, "[Zelmark"));
}

TEST_F(AdsServices, FirstFullScreenLoadWaitsForOneBidAndReloadsGoStraight) {
    struct Case {
        bool answered;
        const char* parameter;
    };
    config->AmazonAndroidAppID = "app-id";
    config->AmazonAndroidInterstitial = "slot-inter";
    for (Case c : {Case{true, "amazon_ad_response"}, Case{false, "amazon_ad_error"}}) {
        engine::Runtime::Reset();
        mediation.ClearCalls();
        // The recorded bid requests are not cleared between the cases, so the requests of this
        // pass are found from this index: 0 in the first pass, 1 in the second.
        const size_t first = preBid.Requests().size();
        StartReady();
        EXPECT_EQ(preBid.appId, "app-id");
        EXPECT_TRUE(preBid.useGeoLocation);
        ASSERT_EQ(preBid.Requests().size(), first + 1);
        const auto& request = preBid.Requests()[first].request;
        EXPECT_EQ(request.kind, engine::IPreBidService::Kind::Video);
        EXPECT_EQ(request.width, 320);
        EXPECT_EQ(request.height, 480);
        EXPECT_EQ(request.slotId, "slot-inter");
        EXPECT_EQ(request.networkInfo.network, "AppLovin");
        EXPECT_EQ(mediation.Count("Load INTER"), 0);
        EXPECT_EQ(mediation.Count("Load REWARDED"), 1) << "no slot: the rewarded video loads at once";

        engine::Json answer = {{"bid", 7}};
        // A won bid and a failed one both have to release the waiting load; they differ just in
        // the parameter name under which the answer is handed on.
        c.answered ? preBid.Succeed(first, answer) : preBid.Fail(first, answer);
        // A second answer to the same request is ignored.
        preBid.Succeed(first, answer);
        EXPECT_EQ(
            mediation.Count(std::string("LocalExtraParameter INTER inter ") + c.parameter + "={\"bid\":7}"),
            1);
        EXPECT_EQ(mediation.Count("Load INTER inter"), 1);

        // The first call arms the cooldown and shows nothing; the second, with its third argument
        // true, shows the ad at once.
        Ads().ShowInterstitial();
        EXPECT_TRUE(Ads().ShowInterstitial({}, -1, true));
        Watch(Format::Interstitial, INTER);
        // Hiding the ad triggers the next load. It goes straight to the service, as the unchanged
        // number of bid requests confirms.
        EXPECT_EQ(mediation.Count("Load INTER inter"), 2);
        EXPECT_EQ(preBid.Requests().size(), first + 1);
    }
}

TEST_F(AdsServices, ABidThatNeverAnswersGivesUpAndTheFirstLoadGoesOnWithoutIt) {
    config->AmazonAndroidAppID = "app-id";
    config->AmazonAndroidInterstitial = "slot-inter";
    StartReady();
    ASSERT_EQ(preBid.Requests().size(), 1u);
    h.StepSeconds(AdsManager::PRE_BID_TIMEOUT_SECONDS - 1.0);
    EXPECT_EQ(mediation.Count("Load INTER"), 0) << "the bid still has time";
    // Together with the step above this ends half a second after the time-out.
    h.StepSeconds(1.5);
    EXPECT_EQ(mediation.Count("Load INTER inter"), 1);
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Warning, "no pre-bid answer for inter"));
    // An answer after the time-out changes nothing.
    preBid.Succeed(0, engine::Json{{"bid", 7}});
    // The load has already gone out, so a late bid must neither be attached to it nor cause a
    // second one.
    EXPECT_EQ(mediation.Count("LocalExtraParameter INTER"), 0);
    EXPECT_EQ(mediation.Count("Load INTER inter"), 1);
}

TEST_F(AdsServices, BannerWithABidShowsBeforeItIsCreated) {
    config->AmazonAndroidBanner = "slot-banner";
    StartAds();
    size_t before = mediation.Calls().size();
    mediation.FinishInitialization();
    ASSERT_EQ(preBid.Requests().size(), 1u);
    EXPECT_EQ(preBid.Requests()[0].request.kind, engine::IPreBidService::Kind::Banner);
    EXPECT_EQ(preBid.Requests()[0].request.width, 320);
    EXPECT_EQ(preBid.Requests()[0].request.height, 50);
    // The answer is a JSON string, so it reaches the service with its quotes, as
    // amazon_ad_error="timeout".
    preBid.Fail(0, engine::Json("timeout"));
    auto calls = CallsFrom(before);
    // Guards both the first element and the last three taken below.
    ASSERT_GE(calls.size(), 4u);
    // The show request goes out as soon as the service is ready, while creating the banner waits
    // for the bid answer.
    EXPECT_EQ(calls[0], "ShowBanner banner");
    // The full-screen formats have no slot here and load while the bid is open, so their calls lie
    // between the show request and these last three.
    std::vector<std::string> tail(calls.end() - 3, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"LocalExtraParameter BANNER banner amazon_ad_error=\"timeout\"",
                                              "CreateBanner banner",
                                              "SetBannerPlacement banner MY_BANNER_PLACEMENT"}));
}

TEST_F(AdsServices, BannerVisibilityAndBackgroundColour) {
    using O = AdsManager::BooleanOverride;
    StartAds();
    // Before the service is ready this may do no more than log: no hide call reaches the service.
    Ads().HideBanner(true);
    EXPECT_EQ(h.Log().Count("[Zelmark][CONFIG][Ads] not init"), 1) << "before the banner is initialised";
    EXPECT_EQ(mediation.Count("HideBanner"), 0);
    mediation.FinishInitialization();
    Ads().HideBanner(true);
    EXPECT_EQ(mediation.Count("HideBanner banner"), 1);
    EXPECT_FALSE(background->GetGameObject()->ActiveSelf());
    Ads().HideBanner(false);
    EXPECT_TRUE(background->GetGameObject()->ActiveSelf());

    const engine::Color clear{0, 0, 0, 0}, white{1, 1, 1, 1};
    EXPECT_EQ(background->GetColor(), white);
    // The override wins over the configuration, and NoOverride hands the decision back to it. This
    // configuration leaves the background opaque, hence white again afterwards.
    Ads().SetBannerTransparencyOverride(O::True);
    EXPECT_EQ(background->GetColor(), clear);
    Ads().SetBannerTransparencyOverride(O::NoOverride);
    EXPECT_EQ(background->GetColor(), white);

    engine::Runtime::Reset();
    config = ConfigFromAsset(R"({"TransparentBannerBackground": true})");
    // The configuration read from the asset has just the transparency switch, so the units have to
    // be filled in again or no banner would start.
    ConfigureAds(config);
    StartReady();
    EXPECT_EQ(background->GetColor(), clear);
    // The override also works in the other direction, against a configuration that asks for
    // transparency.
    Ads().SetBannerTransparencyOverride(O::False);
    EXPECT_EQ(background->GetColor(), white);
}

TEST_F(AdsServices, BannerEventsCountShowsAndClicks) {
    StartReady();
    // Each load report of a banner counts as one show, so two reports give two events.
    mediation.RaiseLoaded(Format::Banner, BANNER);
    mediation.RaiseLoaded(Format::Banner, BANNER);
    mediation.Click(Format::Banner, BANNER);
    mediation.Click(Format::Interstitial, INTER);
    mediation.Click(Format::Rewarded, REWARDED);
    EXPECT_EQ(Analytics().EventCount("banner_show"), 2);
    EXPECT_EQ(Analytics().EventCount("banner_click"), 1);
    EXPECT_EQ(Analytics().EventCount("interstitial_click"), 1);
    EXPECT_EQ(Analytics().EventCount("rewarded_click"), 1);
}

TEST_F(AdsServices, SmallRevenuesWaitInTheBufferUntilTheyReachTheThreshold) {
    StartReady();
    // The first two payments add up to 0.00008, below the threshold of 0.0001, and are held. The
    // third brings the sum to 0.00012, which goes out as a single event.
    for (int i = 0; i < 3; ++i)
        mediation.PayRevenue(Format::Interstitial, INTER, 0.00004);
    ASSERT_EQ(analytics.Count("ad_impression"), 1);
    const engine::Json& p = analytics.Events().back().parameters;
    std::vector<std::string> names;
    for (auto& [name, value] : p.items())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));
    EXPECT_EQ(p["ad_platform"], "AppLovin");
    EXPECT_EQ(p["ad_source"], "Net");
    EXPECT_EQ(p["ad_unit_name"], INTER);
    EXPECT_EQ(p["ad_format"], "INTER");
    EXPECT_NEAR(p["value"].get<double>(), 0.00012, 1e-12);
    EXPECT_EQ(p["currency"], "USD");
    // The reported sum must leave the buffer, or it would be counted again with the next payment.
    EXPECT_TRUE(Data().GetBrightfenRevenue().empty());
    // The buffer affects just the impression event; each payment is still recorded on its own with
    // its own amount.
    ASSERT_EQ(Analytics().InterstitialAds().size(), 3u);
    for (const auto& ad : Analytics().InterstitialAds())
        EXPECT_FLOAT_EQ(ad.revenue, 0.00004f);

    // At the threshold with nothing held: reported at once.
    mediation.PayRevenue(Format::Rewarded, REWARDED, 0.0001);
    // The threshold itself counts as reached: exactly 0.0001 is not held back.
    EXPECT_EQ(analytics.Count("ad_impression"), 2);
    EXPECT_TRUE(Data().GetBrightfenRevenue().empty());

    // Another country is another key.
    mediation.PayRevenue(Format::Banner, BANNER, 0.00003);
    mediation.configuration.countryCode = "FR";
    mediation.PayRevenue(Format::Banner, BANNER, 0.00003);
    // The key joins format, network and country, as in "BANNER" + "Net" + "US". The two payments
    // of 0.00003 therefore stay apart instead of adding up to 0.00006.
    EXPECT_EQ(Data().GetBrightfenRevenue(),
              (std::map<std::string, double>{{"BANNERNetUS", 0.00003}, {"BANNERNetFR", 0.00003}}));
    ASSERT_EQ(Analytics().BannerAds().size(), 2u);
    EXPECT_EQ(Analytics().BannerAds()[1].country_code, "FR");
    EXPECT_EQ(Analytics().BannerAds()[1].ad_unit_id, BANNER);
    EXPECT_EQ(Analytics().BannerAds()[1].network_name, "Net");
    EXPECT_EQ(Analytics().BannerAds()[1].creative_id, "creative-1");
    EXPECT_FALSE(Analytics().BannerAds()[1].currency.has_value());
    EXPECT_EQ(Analytics().RewardedAds().size(), 1u);
}

TEST_F(AdsServices, BufferedRevenueSurvivesARestart) {
    StartReady();
    mediation.PayRevenue(Format::Interstitial, INTER, 0.00006);
    EXPECT_EQ(analytics.Count("ad_impression"), 0);
    // The restart drops the running kit, so the first 0.00006 can reach the sum of 0.00012 just by
    // way of the saved data.
    engine::Runtime::Reset();
    StartReady();
    mediation.PayRevenue(Format::Interstitial, INTER, 0.00006);
    ASSERT_EQ(analytics.Count("ad_impression"), 1);
    EXPECT_NEAR(analytics.Events().back().parameters["value"].get<double>(), 0.00012, 1e-12);
}

TEST_F(AdsServices, RevenueThatIsNotANumberIsLoggedAndKeptOutOfTheBuffer) {
    StartReady();
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), -0.5, std::numeric_limits<double>::infinity()})
        mediation.PayRevenue(Format::Interstitial, INTER, bad);
    // A valid payment after the bad ones shows that the held sum is still usable. Had NaN or
    // infinity been added, it would have stayed that way.
    mediation.PayRevenue(Format::Interstitial, INTER, 0.00005);
    EXPECT_EQ(h.Log().Count("[Zelmark - Ads] revenue report without a valid amount"), 3);
    EXPECT_EQ(analytics.Count("ad_impression"), 0);
    EXPECT_EQ(Data().GetBrightfenRevenue(), (std::map<std::string, double>{{"INTERNetUS", 0.00005}}));
    // The three bad reports are recorded as ads too, with a revenue of 0, next to the valid one.
    ASSERT_EQ(Analytics().InterstitialAds().size(), 4u);
    EXPECT_EQ(Analytics().InterstitialAds()[0].revenue, 0.0f);
}

TEST_F(AdsServices, PrivacyOpensThePageOrTheConsentFlow) {
    using G = engine::IAdMediationService::ConsentGeography;
    struct Case {
        G geography;
        // The outer optional says whether a consent flow is expected at all, the inner one whether
        // it ends with an error. An outer value holding an empty inner one is therefore a flow
        // that ends well.
        std::optional<std::optional<engine::IAdMediationService::ErrorInfo>> flowEnds; // none: no flow
        size_t pagesOpened;
    };
    StartReady();
    // Outside the GDPR area, or where it is unknown, the privacy page opens directly. Inside it
    // the consent flow runs, and the page opens just as a fallback when that flow fails.
    for (const Case& c : {Case{G::Other, std::nullopt, 1}, Case{G::Unknown, std::nullopt, 1},
                          Case{G::Gdpr, std::optional<engine::IAdMediationService::ErrorInfo>{}, 0},
                          Case{G::Gdpr, engine::IAdMediationService::ErrorInfo{3, "no form"}, 1}}) {
        // A new recorder for each case keeps pages opened in earlier cases out of the comparison.
        engine::RecordingLinkService opened;
        mediation.ClearCalls();
        mediation.configuration.consentGeography = c.geography;
        Ads().DisplayGDPR();
        EXPECT_EQ(mediation.Count("ConsentFlow"), c.flowEnds ? 1 : 0);
        if (c.flowEnds) {
            // While the flow is still open no page may appear; whether one is needed is known when
            // it ends.
            EXPECT_TRUE(opened.Opened().empty());
            mediation.FinishConsentFlow(*c.flowEnds);
        }
        EXPECT_EQ(opened.Opened(), std::vector<std::string>(c.pagesOpened, AdsManager::DATA_PRIVACY_URL));
    }
    EXPECT_EQ(Ads().GetAppTrackingStatus(), "");
}

TEST_F(KitTest, KitTemplateCarriesTheAdsManagerWithItsImagesOnTheDesktopStandIn) {
    // This test builds on KitTest, which leaves out the recording services and the time step set
    // by the ads fixture, so the step is set here.
    h.SetDt(0.1);
    HVBootstrapper::ExecuteHVManager();
    AdsManager* ads = Kit().adsManager();
    ASSERT_NE(ads, nullptr);
    // Here the images come from the links inside the kit template, not from the fixture's code, so
    // a broken link in the template shows up at this point.
    ASSERT_TRUE(ads->iInterstitial);
    ASSERT_TRUE(ads->iBanner);
    EXPECT_FALSE(ads->iInterstitial->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ads->iBanner->GetGameObject()->ActiveSelf());
    EXPECT_EQ(ads->rewardedResetDelayOverride, AdsManager::BooleanOverride::NoOverride);

    // The cast to a reference throws if another mediation service is current, which fails the test
    // before any misleading check.
    auto& desktop = dynamic_cast<engine::DesktopAdMediationService&>(engine::IAdMediationService::Current());
    h.StepSeconds(1.5);
    EXPECT_TRUE(Mmp().IsInit());
    EXPECT_TRUE(ads->iBanner->GetGameObject()->ActiveSelf());
    ASSERT_NE(desktop.BannerStrip(), nullptr);
    EXPECT_TRUE(desktop.BannerStrip()->ActiveSelf());
    EXPECT_TRUE(ads->IsRewardedAdReady());
    EXPECT_EQ(Analytics().EventCount("banner_show"), 1);
    EXPECT_EQ(Analytics().BannerAds().size(), 1u);

    // A rewarded video on the stand-in, closed by its button once the countdown is over.
    std::vector<bool> results;
    EXPECT_TRUE(ads->ShowRewarded([&](bool watched) { results.push_back(watched); }));
    h.Step();
    ASSERT_NE(desktop.Placeholder(), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The time scale is 0 while the video is open, so the countdown has to run on unscaled time.
    // The extra 0.2 seconds make sure it is over before the button is pressed.
    h.StepSeconds(engine::DesktopAdMediationService::REWARDED_SECONDS + 0.2);
    desktop.Placeholder()->FindChild("Close")->GetComponent<engine::Button>()->Press();
    h.Step();
    EXPECT_EQ(desktop.Placeholder(), nullptr);
    // One entry proves that the callback ran once, and its value that the video counted as
    // watched.
    EXPECT_EQ(results, std::vector<bool>{true});
    // Closing the video must set the time scale back, or the game would stay frozen.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Data().GetRewardedsNb(), 1);
}
