/*
 * Follows the kit object through its life: managers filling their slots, a duplicate removing
 * itself, configuration per build type, games being opened and closed, launches being counted, and
 * the quit. OnGameStarted opens a level and OnGameFinished closes it, adds a record with its data
 * as JSON, and lets the level milestones run. Calls that do not fit the current state are ignored.
 * Tests that need several runs reset the runtime or make a new harness, while the stored
 * preferences carry over from one run to the next.
 */
#include "KitFixture.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppInfo.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace kit_test;

namespace {

// Adds no SetUp of its own, because some tests use StartKit and others call BuildKitObject with
// their own configuration.
class HVManagerTest : public KitTest {};

// Counts the OnDestroyNotQuitting steps it gets.
class ProbeManager : public BaseManager {
public:
    // Static, so the count outlasts the components it counts. It is shared by the whole process,
    // and a test must set it to 0 before use.
    static inline int removals = 0;

protected:
    void OnDestroyNotQuitting() override { ++removals; }
};

// Initialised at namespace scope, so the type is registered before the tests run.
const auto regProbe = engine::Reflect<ProbeManager>("ProbeManager").Base<BaseManager>();

// A game's end-of-level data: written by member name in declaration order.
struct LevelResult {
    int stars = 0;
    float time = 0;
    std::string boss;
    engine::Ref<engine::GameObject> lastHit;
};

// The order of these entries matches the key order expected in FinishDataIsWrittenAsJson, so a
// reordering here changes that text.
const auto regLevelResult = engine::Reflect<LevelResult>("LevelResult")
                                .Field("stars", &LevelResult::stars)
                                .Field("time", &LevelResult::time)
                                .Field("boss", &LevelResult::boss)
                                .Field("lastHit", &LevelResult::lastHit);

// Has no Reflect entry, which is what makes the JSON step fail in FinishDataIsWrittenAsJson.
struct Unregistered {
    int value = 0;
};

} // namespace

TEST_F(HVManagerTest, KitComesFirstAndEveryManagerFillsItsSlot) {
    engine::GameObject* object = BuildKitObject(config).Get();
    ASSERT_NE(object, nullptr);
    ASSERT_NE(HVManager::instance(), nullptr);
    EXPECT_EQ(BaseManager::hvManager(), HVManager::instance());
    EXPECT_EQ(Kit().dataManager(), object->GetComponent<HVDataManager>());
    EXPECT_EQ(Kit().analyticsManager(), object->GetComponent<AnalyticsManager>());
    EXPECT_EQ(Kit().mmpManager(), object->GetComponent<MmpManager>());
    // The object built here has no ads manager, and the slot simply stays null.
    EXPECT_EQ(Kit().adsManager(), nullptr);
    EXPECT_EQ(object->GetScene(), &engine::Runtime::PersistentScene());
    EXPECT_EQ(h.Log().Count("[Zelmark] HVManager : Initialize !"), 1);
    EXPECT_FALSE(h.Log().Contains("not registered"));
}

TEST_F(HVManagerTest, SecondKitObjectDestroysItselfAndRegistersNothing) {
    StartKit();
    HVManager* first = HVManager::instance();
    HVDataManager* data = Kit().dataManager();
    // The returned reference is already empty, so the duplicate is destroyed before the build
    // returns and the first kit keeps its slots.
    EXPECT_FALSE(BuildKitObject(std::make_shared<HVConfig>()));
    h.Step();
    EXPECT_EQ(HVManager::instance(), first);
    EXPECT_EQ(BaseManager::hvManager(), first);
    EXPECT_EQ(Kit().dataManager(), data);
    EXPECT_EQ(h.Log().Count("[Zelmark] HVManager : Initialize !"), 1);
    // Its start step never ran: the launch is counted once.
    EXPECT_EQ(Kit().GetPlayerLaunchCount(), 1);
}

TEST_F(HVManagerTest, OnlyDevelopmentBuildsKeepTheConfiguredLogsAndABLog) {
    struct Case {
        bool debugBuild;
        HVConfig::HVLogCategories logs;
        bool abDebugLog;
    };
    const auto all = HVConfig::HVLogCategories::ZMResourceLoad | HVConfig::HVLogCategories::ZMRequests;
    for (Case c : {Case{true, all, true}, Case{false, {}, false}}) {
        // Clears the kit of the previous round. With one still present, the new object would
        // destroy itself and the old configuration would be read.
        engine::Runtime::Reset();
        // Has to come before the build, because the kit takes its configuration then.
        engine::AppInfo::OverrideDebugBuild(c.debugBuild);
        auto asset = std::make_shared<HVConfig>();
        asset->activeLogs = all;
        asset->ABDebugLog = true;
        asset->gameHvId = "game-key";
        BuildKitObject(asset);
        // Lifts the override so that it does not reach later tests.
        engine::AppInfo::OverrideDebugBuild(std::nullopt);
        EXPECT_EQ(Kit().hvConfig->activeLogs, c.logs) << c.debugBuild;
        EXPECT_EQ(Kit().hvConfig->ABDebugLog, c.abDebugLog) << c.debugBuild;
        EXPECT_EQ(Kit().hvConfig->gameHvId, "game-key") << c.debugBuild;
        // The change is for the run: the asset itself keeps its values.
        EXPECT_EQ(asset->activeLogs, all);
        EXPECT_TRUE(asset->ABDebugLog);
    }
}

TEST_F(HVManagerTest, SecondStartIsIgnoredAndTheFinishClosesTheFirstLevel) {
    StartKit();
    Mmp().Init();
    Kit().OnGameStarted(3);
    // Ignored while level 3 is open: neither the current level nor the game count moves.
    Kit().OnGameStarted(4);
    EXPECT_TRUE(Kit().HasGameStarted());
    EXPECT_EQ(Kit().currentLevel(), 3);
    EXPECT_EQ(Data().GetPlayerGameCount(), 1);

    Kit().OnGameFinished(true);
    EXPECT_FALSE(Kit().HasGameStarted());
    ASSERT_EQ(Games().size(), 1u);
    EXPECT_EQ(Games()[0]->level, 3);
    EXPECT_EQ(Games()[0]->status, "WIN");
    EXPECT_EQ(Games()[0]->data, "{}");
    EXPECT_EQ(Sent(), std::vector<std::string>{"3_level_reached"});
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"hv_3_level_reached", "hv_level_finished"}));
}

TEST_F(HVManagerTest, FinishWithoutAnOpenGameRecordsNothing) {
    StartKit();
    Mmp().Init();
    Kit().OnGameFinished(true);
    // The form that carries data is ignored in the same way when no game is open.
    Kit().OnGameFinished(false, std::vector<int>{1, 2});
    Kit().OnGameStarted(5);
    Kit().OnGameFinished(true);
    // The finish above has closed level 5, so this one finds nothing to close and adds neither a
    // record nor an event.
    Kit().OnGameFinished(true);
    EXPECT_EQ(Games().size(), 1u);
    EXPECT_EQ(analytics.Count("hv_level_finished"), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"5_level_reached"});
}

TEST_F(HVManagerTest, FinishDataIsWrittenAsJson) {
    StartKit();
    Mmp().Init();
    Kit().OnGameStarted(1);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Kit().OnGameFinished(false, 12.5f);
#pragma GCC diagnostic pop
    Kit().OnGameStarted(2);
    Kit().OnGameFinished(true, LevelResult{3, 41.2f, "Crab", {}});
    Kit().OnGameStarted(3);
    Kit().OnGameFinished(true, Unregistered{7});
    ASSERT_EQ(Games().size(), 3u);
    EXPECT_EQ(Games()[0]->data, R"({"score":12.5})");
    EXPECT_EQ(Games()[0]->status, "LOSE");
    // The float is written in its short form, 41.2, without the extra digits a conversion to
    // double would show. The empty object reference becomes null.
    EXPECT_EQ(Games()[1]->data, R"({"stars":3,"time":41.2,"boss":"Crab","lastHit":null})");
    // Data without a JSON form: the game still closes, with "{}", and its milestone still runs.
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error,
                                 "Could not generate Json from the data given at the end of level 3"));
    EXPECT_EQ(Games()[2]->data, "{}");
    EXPECT_EQ(Games()[2]->status, "WIN");
    EXPECT_FALSE(Kit().HasGameStarted());
    // Of the three games, level 1 was lost and level 2 is no milestone, so the win at level 3 is
    // the one that reports.
    EXPECT_EQ(Sent(), std::vector<std::string>{"3_level_reached"});
}

TEST_F(HVManagerTest, TwentiethLaunchSendsItsEventEachTimeAttributionStarts) {
    for (int launch : {19, 20, 21}) {
        engine::Runtime::Reset();
        // Declared inside the loop so that each run begins with an empty list.
        engine::RecordingAttributionService run; // this run's attribution service
        // Starting the kit adds one launch, so 19 is stored to reach launch 20. The write must
        // come before StartKit.
        ADataManager::SetInt(HVDataManager::PLAYER_LAUNCH_COUNT, launch - 1);
        StartKit();
        ASSERT_EQ(Kit().GetPlayerLaunchCount(), launch);
        Mmp().Init();
        std::vector<std::string> expected;
        if (launch == 20) expected = {"20_game_launch"};
        EXPECT_EQ(run.Events(), expected) << launch;
        // No sent-flag: a second start of attribution in the run sends it again.
        Mmp().Init();
        // At launch 20 this is 2 * 1 = 2 events; at 19 and 21 it is 2 * 0 = 0.
        EXPECT_EQ(run.Events().size(), 2 * expected.size()) << launch;
        // Unlike the level milestones, this event has no copy in analytics.
        EXPECT_EQ(analytics.Count("hv_20_game_launch"), 0);
    }
}

TEST_F(HVManagerTest, ManagersSkipTheirRemovalStepAtQuit) {
    StartKit();
    ProbeManager::removals = 0;
    auto* a = engine::GameObject::Create("a")->AddComponent<ProbeManager>();
    engine::GameObject::Create("b")->AddComponent<ProbeManager>();
    // Destroyed while the game is running, so its removal step counts. The other probe is left
    // alive for the quit.
    engine::Object::Destroy(a->GetGameObject());
    h.Step();
    EXPECT_EQ(ProbeManager::removals, 1);
    h.Quit();
    // Still 1: the probe that was alive at the quit did not get its removal step.
    EXPECT_EQ(ProbeManager::removals, 1);
}

TEST(HVManagerRuns, LaunchCountRisesOncePerRunAndOnlyTheFirstRunIsTheFirstLaunch) {
    std::string dir = (std::filesystem::temp_directory_path() / "holvane-kit-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own buffer. From
    // here on dir holds the real path.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    for (int run = 1; run <= 3; ++run) {
        // A new harness stands for a new run of the app. The preference files in dir are what
        // carries the count from one run to the next.
        engine::test::Harness h;
        h.UseFilePreferences(dir);
        BuildKitObject(std::make_shared<HVConfig>());
        // Several frames, to show that the count rises per run and not per frame.
        h.Step(5);
        EXPECT_EQ(HVManager::instance()->GetPlayerLaunchCount(), run);
        EXPECT_EQ(HVManager::instance()->IsFirstTimeAppLaunched(), run == 1) << run;
        h.Quit();
    }
    std::filesystem::remove_all(dir);
}
