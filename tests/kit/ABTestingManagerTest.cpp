/*
 * Checks how a player gets an A/B sample and how it is queried afterwards. A first run draws from
 * the control group and the configured names and stores the result as version, hyphen and name,
 * such as "1-control"; later runs read that text back. The sample is settled while the kit starts,
 * so stored values and configuration have to be in place before that. Tests that play several
 * installs or runs create a new harness and new recording services on each pass.
 */
#include "KitFixture.h"

#include "engine/core/Random.h"
#include "engine/platform/AppInfo.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace kit_test;
namespace fs = std::filesystem;

namespace {

// A test build, whose A/B log stays on, unless a test plays a release build.
class ABTestingTest : public KitTest {
protected:
    ABTestingTest() { engine::AppInfo::OverrideDebugBuild(true); }
    // Clears the override, which is static and would otherwise carry over into the tests that
    // follow.
    ~ABTestingTest() override { engine::AppInfo::OverrideDebugBuild(std::nullopt); }
};

} // namespace

TEST(ABTestingPick, EachTextTakesAnEqualShareOfZeroToOne) {
    const std::vector<std::string> three = {"3-control", "3-a", "3-b"};
    // With three texts each share is a third wide: 0.33 × 3 = 0.99 still falls in the first, 0.34
    // × 3 = 1.02 in the second and 0.67 × 3 = 2.01 in the third. Exactly 1 lies past the last
    // share and gives an empty text.
    struct Case {
        float r;
        std::string expected;
    } cases[] = {{0.0f, "3-control"}, {0.33f, "3-control"}, {0.34f, "3-a"}, {0.5f, "3-a"},
                 {0.67f, "3-b"},      {0.999f, "3-b"},      {1.0f, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ABTestingManager::PickSample(three, c.r), c.expected) << c.r;
    EXPECT_EQ(ABTestingManager::PickSample({}, 0.2f), "");
}

TEST(ABTestingRuns, FirstRunDrawsAmongControlAndTheTrimmedNamesWithEqualChances) {
    std::map<std::string, int> drawn;
    const int installs = 600;
    for (int install = 0; install < installs; ++install) {
        engine::test::Harness h;
        // Seeds 100 to 699 are fixed, so the counts below come out the same on every run.
        engine::Random::Seed(static_cast<uint32_t>(install) + 100);
        engine::RecordingWebClient web;
        engine::RecordingAdvertisingIdService ids;
        auto config = std::make_shared<HVConfig>();
        config->ABVersion = 3;
        config->ABSamples = {"  blue ", "red"};
        BuildKitObject(config);
        h.Step();
        // The fallback text tells a key that was never written from one stored empty.
        const std::string stored = engine::Preferences::Current().GetString("HV_PLAYER_SAMPLE1", "<none>");
        EXPECT_EQ(HVManager::instance()->abTestingManager()->GetPlayerSample(), stored);
        ++drawn[stored];
    }
    ASSERT_EQ(drawn.size(), 3u) << drawn.begin()->first;
    // An even split gives 200 each; the bounds accept 141 to 259. "3-blue" also shows that the
    // spaces around the configured name were trimmed.
    for (const char* sample : {"3-control", "3-blue", "3-red"}) {
        EXPECT_GT(drawn[sample], installs / 3 - 60) << sample;
        EXPECT_LT(drawn[sample], installs / 3 + 60) << sample;
    }
}

TEST_F(ABTestingTest, WithoutSampleNamesTheStoredSampleIsEmpty) {
    StartKit();
    // An empty sample still counts as having one.
    EXPECT_TRUE(Data().HasPlayerSample());
    EXPECT_EQ(AB().GetPlayerSample(), "");
    EXPECT_FALSE(AB().IsPlayerSample("control"));
    EXPECT_TRUE(h.Log().Contains("[AB Testing] : "));
}

TEST_F(ABTestingTest, SampleQueriesMatchTheCurrentVersion) {
    engine::Preferences::Current().SetString("HV_PLAYER_SAMPLE1", "1-control");
    StartKit();
    EXPECT_TRUE(h.Log().Contains("[AB Testing] : 1-control"));
    EXPECT_TRUE(AB().IsPlayerSample(" control "));
    EXPECT_FALSE(AB().IsPlayerSample("blue"));
    struct Case {
        std::string text;
        // The search covers the whole stored text, version included, which is why "1-c" matches.
        bool contains;
    } cases[] = {{"cont", true}, {"ctrl", false}, {"1-c", true}, {"", true}};
    for (const Case& c : cases)
        EXPECT_EQ(AB().IsPlayerSampleContains(c.text), c.contains) << c.text;
    // The second argument leaves the version prefix off; the spaces are trimmed either way.
    EXPECT_EQ(AB().ConvertSample(" blue ", true), "blue");
    EXPECT_EQ(AB().ConvertSample(" blue "), "1-blue");
}

// "cont" does occur in the stored text, so the version mismatch alone has to make the answer
// false.
TEST_F(ABTestingTest, SampleOfAnotherVersionContainsNothing) {
    engine::Preferences::Current().SetString("HV_PLAYER_SAMPLE1", "1-control");
    config->ABVersion = 2;
    StartKit();
    EXPECT_FALSE(AB().IsPlayerSampleContains("cont"));
    EXPECT_FALSE(AB().IsPlayerSample("control"));
}

TEST_F(ABTestingTest, ForcedSampleHoldsOnlyInTestBuildsAndIsNeverStored) {
    for (bool testBuild : {true, false}) {
        SCOPED_TRACE(testBuild);
        engine::test::Harness run;
        engine::RecordingWebClient client;
        engine::RecordingAdvertisingIdService ids;
        // Replaces what the fixture's constructor set, and must come before the kit is built.
        engine::AppInfo::OverrideDebugBuild(testBuild);
        engine::Preferences::Current().SetString("HV_PLAYER_SAMPLE1", "1-control");
        auto forced = std::make_shared<HVConfig>();
        forced->ABSamples = {"blue"};
        forced->ABForcedSample = " blue ";
        BuildKitObject(forced);
        run.Step();
        EXPECT_EQ(HVManager::instance()->abTestingManager()->GetPlayerSample(),
                  testBuild ? "1-blue" : "1-control");
        // The stored text stays as it was even while the forced one is in effect.
        EXPECT_EQ(engine::Preferences::Current().GetString("HV_PLAYER_SAMPLE1"), "1-control");
        // A release build has its A/B log switched off.
        EXPECT_EQ(run.Log().Contains("[AB Testing] : "), testBuild);
    }
}

TEST(ABTestingRuns, LaterRunsKeepTheFirstSampleEvenWhenTheNamesChange) {
    std::string dir = (fs::temp_directory_path() / "holvane-ab-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so `dir` holds the real path afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::string first;
    for (int run = 1; run <= 3; ++run) {
        engine::test::Harness h;
        // A different seed for each run, so that a repeated draw would not simply give the same
        // sample again.
        engine::Random::Seed(static_cast<uint32_t>(run));
        // The shared directory is what carries the sample from one harness to the next.
        h.UseFilePreferences(dir);
        engine::RecordingWebClient web;
        engine::RecordingAdvertisingIdService ids;
        auto config = std::make_shared<HVConfig>();
        // From the second run on, the first run's names are gone from the configuration, yet the
        // stored sample must still win.
        config->ABSamples =
            run == 1 ? std::vector<std::string>{"blue", "red"} : std::vector<std::string>{"green"};
        BuildKitObject(config);
        h.Step();
        const std::string sample = HVManager::instance()->abTestingManager()->GetPlayerSample();
        if (run == 1) first = sample;
        EXPECT_EQ(sample, first) << run;
        EXPECT_NE(sample, "1-green");
    }
    fs::remove_all(dir);
}
