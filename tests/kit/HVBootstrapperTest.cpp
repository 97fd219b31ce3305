/*
 * Covers start-up and the configuration asset. ExecuteHVManager creates the kit object from the
 * template named "HVManager", and the tests then compare the kit's slots with the components on
 * that object. Where a test declares a TempStore, resources come from that store for the rest of
 * the test, which is how a missing template and hand-written configurations are produced. Log
 * lines are part of the expected result, both when they must appear and when they must not.
 */
#include "KitFixture.h"

#include "Zelmark/Scripts/FBManager.h"
#include "Zelmark/Scripts/HVBootstrapper.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"
#include "Zelmark/Scripts/PushNotificationManager.h"

#include "engine/TempStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

using namespace kit_test;

namespace {

// Warnings count as well as errors. The comparison relies on the log levels being ordered by
// severity.
bool HasErrors(engine::LogCapture& log) {
    for (const auto& line : log.Lines())
        if (line.level >= engine::LogLevel::Warning) return true;
    return false;
}

} // namespace

TEST_F(KitTest, StartUpCreatesTheKitFromItsTemplateOnceAndKeepsItAcrossScenes) {
    HVBootstrapper::ExecuteHVManager();
    // The repeated call must change nothing: the persistent scene still has one root and the log
    // stays free of warnings.
    HVBootstrapper::ExecuteHVManager();
    ASSERT_NE(HVManager::instance(), nullptr);
    EXPECT_FALSE(HasErrors(h.Log()));
    EXPECT_EQ(engine::Runtime::PersistentScene().RootCount(), 1u);
    engine::GameObject* object = Kit().GetGameObject();
    EXPECT_EQ(Kit().dataManager(), object->GetComponent<HVDataManager>());
    EXPECT_EQ(Kit().analyticsManager(), object->GetComponent<AnalyticsManager>());
    EXPECT_EQ(Kit().mmpManager(), object->GetComponent<MmpManager>());
    EXPECT_EQ(Kit().requestManager(), object->GetComponent<RequestManager>());
    EXPECT_EQ(Kit().abTestingManager(), object->GetComponent<ABTestingManager>());
    EXPECT_NE(Kit().mmpManager()->tenjinManager.Get(), nullptr);
    EXPECT_EQ(Kit().i18nManager(), object->GetComponent<I18nManager>());
    EXPECT_EQ(Kit().fbManager(), object->GetComponent<FBManager>());
    EXPECT_TRUE(Kit().fbManager()->IsEnable()); // the desktop stand-in of the social service
    EXPECT_EQ(Kit().pushNotificationManager(), object->GetComponent<PushNotificationManager>());
    EXPECT_TRUE(Kit().dataManager()->HasLanguage());

    // Our configuration: the game's switches on, units and a social app the desktop stand-ins
    // take, a game key.
    const HVConfig& config = *Kit().hvConfig;
    EXPECT_TRUE(config.SoundEffect);
    EXPECT_TRUE(config.Vibration);
    EXPECT_FALSE(config.gameHvId.empty());
    EXPECT_FALSE(config.AndroidInterstitial.empty());
    EXPECT_FALSE(config.AndroidRewarded.empty());
    EXPECT_FALSE(config.AndroidBanner.empty());

    // Taken before the scene change, so that it reads false afterwards if the kit was destroyed
    // with the old scene.
    engine::Ref<HVManager> kit(&Kit());
    engine::Runtime::ReplaceScene(std::make_unique<engine::Scene>("Next"));
    h.Step(3);
    EXPECT_TRUE(kit);
    // Still 1 after the repeated call and the new scene, since the launch is counted when the kit
    // starts and not per scene.
    EXPECT_EQ(Kit().GetPlayerLaunchCount(), 1);
}

TEST_F(KitTest, StartUpWithoutTheKitTemplateLogsAndCreatesNothing) {
    // Stands in for the normal resources, so the lookup of the kit template finds nothing.
    engine::test::TempStore empty;
    HVBootstrapper::ExecuteHVManager();
    h.Step();
    EXPECT_EQ(HVManager::instance(), nullptr);
    EXPECT_TRUE(
        h.Log().Contains(engine::LogLevel::Error, "[Zelmark] the kit template \"HVManager\" is missing"));
}

TEST_F(KitTest, ConfigurationAssetReadsItsDefaultsAndFormerNames) {
    engine::test::TempStore store;
    // No "fields" at all: each value checked on this object is a default of HVConfig itself.
    store.Write("Bare.json", R"({"type": "HVConfig"})");
    store.Write("Old.json", R"({"type": "HVConfig", "fields": {"BannerDisplayOnInit": false, "ABVersion": -3,
        "activeLogs": 5, "NotificationsAuto": [{"key": "daily", "minutes": 1440}]}})");

    auto bare = engine::Resources::Load<HVConfig>("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(HVConfig::VERSION, "2.11.1");
    EXPECT_EQ(bare->ABVersion, 1u);
    EXPECT_TRUE(bare->ABDebugLog);
    EXPECT_TRUE(bare->UseBanners);
    EXPECT_TRUE(bare->MmpTenjin);
    EXPECT_TRUE(bare->PauseGameDuringAd());
    EXPECT_FALSE(bare->TransparentBannerBackground());
    EXPECT_FALSE(bare->SoundEffect);
    EXPECT_EQ(bare->InterstitialInterval, 20.0f);
    EXPECT_EQ(bare->firstInterstitialDelay, 300.0f);
    // An empty mask, so no log category is on unless the asset asks for it.
    EXPECT_EQ(bare->activeLogs, HVConfig::HVLogCategories{});

    auto old = engine::Resources::Load<HVConfig>("Old");
    ASSERT_NE(old, nullptr);
    // The asset sets BannerDisplayOnInit, the former name of this field. The default is true, so
    // false can come only from that entry.
    EXPECT_FALSE(old->UseBanners);
    // The -3 in the asset is refused with a warning and the default 1 stays, instead of wrapping
    // round to a huge unsigned number.
    EXPECT_EQ(old->ABVersion, 1u);
    EXPECT_TRUE(
        h.Log().Contains(engine::LogLevel::Warning, "[Zelmark][CONFIG] ABVersion must be a whole number"));
    // The stored 5 is 1 + 4, which sets ZMResourceLoad and ApplovinMax and leaves ZMRequests off.
    EXPECT_TRUE(old->HasLog(HVConfig::HVLogCategories::ZMResourceLoad));
    EXPECT_FALSE(old->HasLog(HVConfig::HVLogCategories::ZMRequests));
    EXPECT_TRUE(old->HasLog(HVConfig::HVLogCategories::ApplovinMax));
    ASSERT_EQ(old->NotificationsAuto.size(), 1u);
    EXPECT_EQ(old->NotificationsAuto[0].minutes, 1440);
    // The entry gives only key and minutes, so the option it leaves out keeps its default.
    EXPECT_TRUE(old->NotificationsAuto[0].optionSound);
}
