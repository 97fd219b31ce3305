/*
 * Checks how the kit starts the attribution service and what passes through it: milestones,
 * consent, deep link answers and the key. Building the kit does not start the service; Init does,
 * and milestones reached before that are kept in the stored preferences until a start delivers
 * them. A recording service stands in for the real one and lives on through a runtime reset, so
 * its lists can cover several runs of the app.
 */
#include "KitFixture.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"
#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/services/ServiceKeys.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace kit_test;

namespace {

using Answer = engine::IAttributionService::DeeplinkAnswer;
using Record = AnalyticsManager::TenjinData;

class AttributionTest : public KitTest {
protected:
    // Usable only after the kit was started, because it follows a pointer that belongs to the
    // running kit.
    TenjinManager& Tenjin() { return *Mmp().tenjinManager; }
};

// Sets the attribution key for one scope, as the machine running the game would.
class KeySetting {
public:
    // Must be set before the service starts, as the key is read from the environment. The
    // destructor removes the variable and does not bring back an earlier value.
    explicit KeySetting(const char* key) {
        setenv(engine::ServiceKeys::VariableName("attribution").c_str(), key, 1);
    }
    ~KeySetting() { unsetenv(engine::ServiceKeys::VariableName("attribution").c_str()); }
};

} // namespace

TEST_F(AttributionTest, StartCreatesOneConnectedClientForTheDevice) {
    StartKit();
    int raised = 0;
    Mmp().OnMmpsInit.Subscribe([&] { ++raised; });
    EXPECT_EQ(attribution.Starts(), 0);
    EXPECT_FALSE(Mmp().IsInit());

    Mmp().Init();
    EXPECT_TRUE(Mmp().IsInit());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(attribution.Starts(), 1);
    EXPECT_EQ(attribution.CustomerUserId(), config->deviceKey());
    EXPECT_FALSE(attribution.CustomerUserId().empty());
    EXPECT_EQ(attribution.Connects(), 1);
    EXPECT_EQ(attribution.PendingDeeplinks(), 1u);
    EXPECT_TRUE(attribution.TakesMediationImpressions());

    // A second start and a resume both find the client there; the announcement repeats.
    Mmp().Init();
    h.Pause();
    h.Resume();
    h.Step();
    // The announcement goes out with each Init, so a subscriber must cope with hearing it more
    // than once, while the client is created and connected once.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(attribution.Starts(), 1);
    EXPECT_EQ(attribution.Connects(), 1);
}

TEST_F(AttributionTest, MilestonesBeforeTheStartWaitForItAndConsentIsDropped) {
    StartKit();
    Kit().OnGameStarted(3);
    Kit().OnGameFinished(true);
    // Unlike a milestone, consent given before the start is not kept: the list stays empty, and
    // the caller has to give it again afterwards.
    Mmp().SetConsent(true);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(attribution.Consents().empty());
    // Marked sent as it was handed over; analytics had it at once.
    EXPECT_TRUE(Data().IsMmpEventSent("3_level_reached"));
    EXPECT_EQ(analytics.Count("hv_3_level_reached"), 1);

    // The start delivers the held milestone, once, before anything sent later.
    Mmp().Init();
    // Level 3 is reached a second time here but was already marked as sent, so only level 5 adds a
    // milestone.
    for (int level : {3, 5}) {
        Kit().OnGameStarted(level);
        Kit().OnGameFinished(true);
    }
    Mmp().SetConsent(false);
    Mmp().SetConsent(true);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"3_level_reached", "5_level_reached"}));
    EXPECT_EQ(attribution.Consents(), (std::vector<bool>{false, true}));
}

// A run that ends before the service starts leaves its held milestones in the store; the
// next run's start delivers them once.
TEST_F(AttributionTest, HeldMilestonesSurviveARestartAndAreDeliveredOnce) {
    StartKit();
    Kit().OnGameStarted(3);
    Kit().OnGameFinished(true);
    ASSERT_TRUE(Sent().empty());
    ASSERT_TRUE(Data().IsMmpEventSent("3_level_reached"));

    engine::Runtime::Reset(); // the app quits before the advertising service got ready
    StartKit();
    EXPECT_TRUE(Sent().empty());
    Mmp().Init();
    EXPECT_EQ(Sent(), std::vector<std::string>{"3_level_reached"});

    // The recorder still holds the delivery of the run before, so a list of one entry proves that
    // this third run sent nothing.
    engine::Runtime::Reset();
    StartKit();
    Mmp().Init();
    EXPECT_EQ(Sent(), std::vector<std::string>{"3_level_reached"}) << "delivered once, not again";
}

TEST_F(AttributionTest, WithAttributionSwitchedOffTheStartIsAnnouncedAndNothingIsSent) {
    config->MmpTenjin = false;
    // The start raises the count from 19 to 20, a launch that would send a milestone if
    // attribution were on.
    ADataManager::SetInt(HVDataManager::PLAYER_LAUNCH_COUNT, 19);
    StartKit();
    int raised = 0;
    Mmp().OnMmpsInit.Subscribe([&] { ++raised; });
    Mmp().Init();
    Kit().OnGameStarted(3);
    Kit().OnGameFinished(true);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Mmp().IsInit());
    EXPECT_EQ(attribution.Starts(), 0);
    EXPECT_TRUE(Sent().empty()); // neither "20_game_launch" nor the milestone
}

TEST_F(AttributionTest, KitTemplateKeepsAttributionAsleepUntilItStarts) {
    HVBootstrapper::ExecuteHVManager();
    h.Step();
    ASSERT_NE(Mmp().tenjinManager.Get(), nullptr);
    // Its object is inactive, so the resume that would start it never reaches it.
    h.Pause();
    h.Resume();
    h.Step();
    EXPECT_EQ(attribution.Starts(), 0);
    // Init switches the object on and starts the service, so nothing reaches the service before
    // the kit asks for it.
    Mmp().Init();
    EXPECT_TRUE(Tenjin().GetGameObject()->ActiveSelf());
    EXPECT_EQ(attribution.Starts(), 1);
}

TEST_F(AttributionTest, DeepLinkAnswerFromTheServiceThreadIsAppliedOnTheFrameThread) {
    StartKit();
    Mmp().Init();
    std::thread service([this] {
        attribution.AnswerDeeplink(std::map<std::string, std::string>{
            {"campaign_id", "cmp-7"}, {"ad_network", "net"}, {"is_first_session", "True"}, {"other", "x"}});
    });
    // Once joined, the thread has handed over its answer, yet the record is unchanged: the answer
    // waits in the main thread queue until the next frame applies it. This keeps the record from
    // being written while the frame thread reads it.
    service.join();
    EXPECT_FALSE(Tenjin().tenjinData.is_init);
    EXPECT_FALSE(Tenjin().tenjinData.campaign_id);

    h.Step();
    const Record& record = Tenjin().tenjinData;
    EXPECT_TRUE(record.is_init);
    EXPECT_EQ(record.campaign_id, "cmp-7");
    EXPECT_EQ(record.ad_network, "net");
    EXPECT_TRUE(record.is_first_session);
    EXPECT_FALSE(record.clicked_tenjin_link);
    EXPECT_FALSE(record.referrer);
    EXPECT_EQ(engine::MainThreadQueue::Pending(), 0u);
}

TEST_F(AttributionTest, DeepLinkAnswerSetsOnlyTheMembersItHolds) {
    StartKit();
    TenjinManager& tenjin = Tenjin();
    // An answer without data still counts as an answer: is_init turns true and the other members
    // stay unset.
    tenjin.DeferredDeeplinkCallback(std::nullopt);
    EXPECT_TRUE(tenjin.tenjinData.is_init);
    EXPECT_FALSE(tenjin.tenjinData.advertising_id);

    tenjin.DeferredDeeplinkCallback(std::map<std::string, std::string>{{"advertising_id", "ad-1"},
                                                                       {"ad_network", "net"},
                                                                       {"campaign_id", "c1"},
                                                                       {"campaign_name", "Spring"},
                                                                       {"site_id", "s1"},
                                                                       {"referrer", "ref"},
                                                                       {"deferred_deeplink_url", "x://"},
                                                                       {"clicked_tenjin_link", "true"},
                                                                       {"is_first_session", "true"}});
    // Holds the campaign alone, so the members set by the answer before it must survive.
    tenjin.DeferredDeeplinkCallback(std::map<std::string, std::string>{{"campaign_id", "c2"}});
    const Record& r = tenjin.tenjinData;
    EXPECT_EQ(r.campaign_id, "c2");
    EXPECT_EQ(r.advertising_id, "ad-1");
    EXPECT_EQ(r.campaign_name, "Spring");
    EXPECT_EQ(r.site_id, "s1");
    EXPECT_EQ(r.referrer, "ref");
    EXPECT_EQ(r.deferred_deeplink_url, "x://");
    EXPECT_TRUE(r.clicked_tenjin_link);
    EXPECT_TRUE(r.is_first_session);

    // Only the word true, in any case, reads as true.
    for (auto [value, expected] : std::vector<std::pair<const char*, bool>>{
             {"true", true}, {"TRUE", true}, {"tRuE", true}, {"1", false}, {"yes", false}, {"", false}}) {
        tenjin.DeferredDeeplinkCallback(std::map<std::string, std::string>{{"clicked_tenjin_link", value}});
        EXPECT_EQ(tenjin.tenjinData.clicked_tenjin_link, expected) << value;
    }
}

TEST_F(AttributionTest, AdvertisementCountsFallIntoTheirBuckets) {
    StartKit();
    struct Case {
        int count, inters, rewards;
    };
    // The counts sit on both sides of the steps: 4 interstitials are still bucket 1 and 5 are
    // bucket 2, 49 are bucket 6 and 50 are bucket 7. Rewarded buckets come in multiples of 8 and
    // reach 56 at a count of 20, so adding an interstitial value of 0 to 7 never makes two
    // different pairs equal.
    for (Case c : {Case{0, 0, 0}, Case{1, 1, 8}, Case{2, 1, 16}, Case{3, 1, 24}, Case{4, 1, 24},
                   Case{5, 2, 32}, Case{10, 3, 40}, Case{15, 4, 48}, Case{19, 4, 48}, Case{20, 5, 56},
                   Case{25, 6, 56}, Case{49, 6, 56}, Case{50, 7, 56}}) {
        ADataManager::SetInt(HVDataManager::INTERSTITIALS_NB, c.count);
        ADataManager::SetInt(HVDataManager::REWARDEDS_NB, c.count);
        EXPECT_EQ(Tenjin().GetInters(), c.inters) << c.count;
        EXPECT_EQ(Tenjin().GetRewards(), c.rewards) << c.count;
    }
}

TEST_F(AttributionTest, ApiKeyComesFromTheMachinesSettingAndNeverReachesTheLog) {
    struct Case {
        const char* setting;
        std::string used;
    };
    const std::string good = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // A lower case key of the right length and a short one are both refused. The service then
    // still starts, but with an empty key.
    for (const Case& c : {Case{good.c_str(), good}, Case{"abcdefghijklmnopqrstuvwxyz012345", ""},
                          Case{"ABC123", ""}, Case{"", ""}}) {
        engine::Runtime::Reset();
        h.Log().Clear();
        KeySetting setting(c.setting);
        // A new recorder for each pass, so the number of starts and the key belong to this case
        // alone.
        engine::RecordingAttributionService run;
        StartKit();
        Mmp().Init();
        EXPECT_EQ(run.Starts(), 1) << c.setting;
        EXPECT_EQ(run.ApiKey(), c.used) << c.setting;
        // An empty setting is skipped, since an empty text can be found in any string.
        if (*c.setting) {
            EXPECT_FALSE(h.Log().Contains(c.setting)) << c.setting;
        }
    }
}
