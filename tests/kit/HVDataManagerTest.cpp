/*
 * Tests the player data that outlives a run: sound and language settings, the first-run time, and
 * the counters whose milestones are reported. When a counter reaches a milestone, the data manager
 * sends the event to attribution, sends the same name with "hv_" in front to analytics, and stores
 * a flag so that it is not sent again. The fixture starts the kit and then attribution before each
 * test. Because the list of sent events keeps growing, tests note its size first and compare only
 * what came after. The last test builds a kit without attribution.
 */
#include "KitFixture.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"

#include "engine/platform/Preferences.h"

#include <functional>
#include <string>
#include <vector>

using namespace kit_test;

namespace {

class HVDataManagerTest : public KitTest {
protected:
    void SetUp() override {
        StartKit();
        Mmp().Init();
    }
    // What attribution received after the first `from` events.
    std::vector<std::string> SentSince(size_t from) {
        // Copies the tail of the list. The index must be a size read earlier in the same test,
        // since one beyond the end would give an invalid range.
        const auto& sent = Sent();
        return {sent.begin() + static_cast<long>(from), sent.end()};
    }
};

} // namespace

TEST_F(HVDataManagerTest, CleanInstallReadsTheDefaults) {
    // The launch of this run is already counted.
    EXPECT_EQ(Data().GetPlayerLaunchCount(), 1);
    EXPECT_EQ(Data().GetPlayerGameCount(), 0);
    EXPECT_TRUE(Data().GetSoundEffect());
    EXPECT_TRUE(Data().GetSoundMusic());
    EXPECT_TRUE(Data().GetVibration());
    EXPECT_EQ(Data().GetSoundEffectVolume(), 1.0f);
    EXPECT_EQ(Data().GetSoundMusicVolume(), 1.0f);
    EXPECT_EQ(Data().GetLanguage(), "EN");
    // "EN" above is a fallback of the read. Nothing is stored yet, and HasLanguage reports exactly
    // that.
    EXPECT_FALSE(Data().HasLanguage());
    EXPECT_EQ(Data().GetInterstitialsNb(), 0);
    EXPECT_EQ(Data().GetRewardedsNb(), 0);
    EXPECT_EQ(Data().GetAdvertisingId(), "");
    // The first run's A/B draw has stored its sample: empty, as no sample names are configured.
    EXPECT_TRUE(Data().HasPlayerSample());
    EXPECT_EQ(Data().GetPlayerSample(), "");
    EXPECT_FALSE(Data().GetDebugWindowOpened());
    EXPECT_TRUE(Data().GetBrightfenRevenue().empty());
}

TEST_F(HVDataManagerTest, EffectsNeedTheSwitchAndAVolumeMusicOnlyTheSwitch) {
    Data().SetSoundEffect(true);
    Data().SetSoundEffectVolume(0);
    EXPECT_FALSE(Data().GetSoundEffect());
    // The toggle stores the opposite of the combined read.
    Data().ToggleSoundEffect();
    // The switch is on but volume 0 makes the combined read false, so the toggle writes 1 again
    // and the switch does not move.
    EXPECT_EQ(engine::Preferences::Current().GetInt("SOUNDEFFECT1", -1), 1);
    EXPECT_FALSE(Data().GetSoundEffect());
    Data().SetSoundEffectVolume(0.3f);
    // At volume 0.3 the combined read is true, so this time the toggle writes false.
    Data().ToggleSoundEffect();
    EXPECT_FALSE(Data().GetSoundEffect());

    Data().SetSoundMusic(true);
    Data().SetSoundMusicVolume(0);
    EXPECT_TRUE(Data().GetSoundMusic());
    // Volume plays no part in the music read, so one toggle turns it off even at volume 0.
    Data().ToggleSoundMusic();
    EXPECT_FALSE(Data().GetSoundMusic());
}

TEST_F(HVDataManagerTest, SampleAndLanguageTellAStoredEmptyTextFromNone) {
    // An empty sample is a valid result of the draw. It has to count as present, or the player
    // would look like one who was never drawn.
    Data().SetPlayerSample("");
    EXPECT_TRUE(Data().HasPlayerSample());
    Data().DeletePlayerSample();
    EXPECT_FALSE(Data().HasPlayerSample());
    Data().SetLanguage("FR");
    EXPECT_TRUE(Data().HasLanguage());
    EXPECT_EQ(engine::Preferences::Current().GetString("LANGUAGE1"), "FR");
}

TEST_F(HVDataManagerTest, FirstRunTimestampIsWrittenOnceAndNeverAgain) {
    // If nothing had been written, the fallback -1 would fail the next check. The tolerance of 2
    // allows for the clock moving on during the test.
    int first = ADataManager::GetInt(HVDataManager::TIMESTAMP, -1);
    EXPECT_NEAR(first, HVDataManager::GetTimestamp(), 2);
    EXPECT_NEAR(Data().GetDiffTimestamp(), 0, 2);

    // A value no real clock gives now, so a second write by the next run would show at once.
    ADataManager::SetInt(HVDataManager::TIMESTAMP, 1000);
    engine::Runtime::Reset(); // the next run, on the same store
    StartKit();
    EXPECT_EQ(ADataManager::GetInt(HVDataManager::TIMESTAMP), 1000);
    // The difference is the present time less the stored 1000, hence a number of this size.
    EXPECT_GT(Data().GetDiffTimestamp(), 1'600'000'000);
}

TEST_F(HVDataManagerTest, EachMilestoneIsSentOnceToAttributionAndAnalytics) {
    struct Case {
        const char* counter;
        std::function<void(HVDataManager&)> increment;
        int count;
        std::vector<std::string> sent;
    };
    // Each count runs one step past its last milestone: 21 passes 10, 15 and 20, and 8 passes 2, 5
    // and 7. The numbers between them must send nothing.
    const std::vector<Case> cases = {
        {"interstitials",
         [](HVDataManager& d) { d.IncrementInterstitialsNb(); },
         21,
         {"10_interstitials_watched", "15_interstitials_watched", "20_interstitials_watched"}},
        {"rewardeds",
         [](HVDataManager& d) { d.IncrementRewardedsNb(); },
         8,
         {"2_rewardeds_watched", "5_rewardeds_watched", "7_rewardeds_watched"}},
    };
    for (const Case& c : cases) {
        analytics.Clear();
        size_t from = Sent().size();
        for (int i = 0; i < c.count; ++i)
            c.increment(Data());
        EXPECT_EQ(SentSince(from), c.sent) << c.counter;
        std::vector<std::string> hv;
        for (const auto& name : c.sent)
            hv.push_back("hv_" + name);
        EXPECT_EQ(analytics.Names(), hv) << c.counter;

        // Counting the same values again (a debug reset of the counter) sends nothing.
        ADataManager::SetInt(HVDataManager::INTERSTITIALS_NB, 0);
        // Both counters go back to 0 in either case, while the sent-flags stay. The flags alone
        // must stop the repeat.
        ADataManager::SetInt(HVDataManager::REWARDEDS_NB, 0);
        for (int i = 0; i < c.count; ++i)
            c.increment(Data());
        EXPECT_EQ(SentSince(from), c.sent) << c.counter;
        EXPECT_EQ(analytics.Names(), hv) << c.counter;
    }
    // The flag is stored per event name. A count that is no milestone, such as 11, leaves no key
    // behind.
    EXPECT_EQ(engine::Preferences::Current().GetInt("MMP_EVENT_10_interstitials_watched1", -1), 1);
    EXPECT_FALSE(engine::Preferences::Current().HasKey("MMP_EVENT_11_interstitials_watched1"));
}

TEST_F(HVDataManagerTest, LevelMilestonesCountWinsOfMilestoneLevelsOnly) {
    struct Play {
        int level;
        bool win;
        std::vector<std::string> mmp; // sent to attribution by this finish
    };
    // The order matters, as the plays share one store. The loss at level 3 must not use up the
    // milestone, the first win sends it, and the second win finds it already sent.
    const std::vector<Play> plays = {
        {3, false, {}},
        {3, true, {"3_level_reached"}},
        {3, true, {}},
        {4, true, {}},
        {10, true, {"10_level_reached"}},
        {11, true, {}},
        {500, true, {"500_level_reached"}},
        {501, true, {}},
    };
    for (const Play& p : plays) {
        analytics.Clear();
        size_t from = Sent().size();
        Data().IncrementLevelPlayed(p.level, p.win);
        EXPECT_EQ(SentSince(from), p.mmp) << p.level;
        std::vector<std::string> hv;
        for (const auto& name : p.mmp)
            hv.push_back("hv_" + name);
        // Expected after each play, lost or won, and behind the milestone event when there is one.
        hv.push_back("hv_level_finished");
        EXPECT_EQ(analytics.Names(), hv) << p.level;
    }
}

TEST(HVDataManagerAlone, MilestoneReachedBeforeAttributionIsMarkedSentAndNotRepeated) {
    engine::test::Harness h;
    engine::RecordingAnalyticsService analytics;
    // With no attribution manager the milestone still reaches analytics and is still flagged, so
    // the second win below sends nothing.
    BuildKitObject(std::make_shared<HVConfig>(), /*withMmp=*/false);
    HVDataManager& data = *HVManager::instance()->dataManager();
    data.IncrementLevelPlayed(3, true);
    EXPECT_TRUE(data.IsMmpEventSent("3_level_reached"));
    EXPECT_EQ(analytics.Count("hv_3_level_reached"), 1);
    data.IncrementLevelPlayed(3, true);
    EXPECT_EQ(analytics.Count("hv_3_level_reached"), 1);
}
