/*
 * Loads small text and JSON assets written to a temporary store and checks what AResourcesManager
 * makes of them: numbered series, folder dictionaries, single assets and reflected records. Each
 * text asset holds its own path, so a result shows which file it came from. The log test then
 * starts the kit twice with different build types and log categories to find when loading is
 * reported. The last test works without the temporary store, on the default roots, to cover
 * content in several places.
 */
#include "KitFixture.h"

#include "Zelmark/Scripts/Abstracts/AResourcesManager.h"

#include "engine/TempStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/platform/AppInfo.h"

using namespace kit_test;

namespace {

struct LevelInfo {
    int level = 0;
    float speed = 0;
    std::string title;
    std::vector<int> waves;
};

// JSON names are matched against the strings given here.
const auto regLevelInfo = engine::Reflect<LevelInfo>("LevelInfo")
                              .Field("level", &LevelInfo::level)
                              .Field("speed", &LevelInfo::speed)
                              .Field("title", &LevelInfo::title)
                              .Field("waves", &LevelInfo::waves);

class AResourcesManagerTest : public KitTest {
protected:
    void SetUp() override {
        // Item2 is left out to make a gap in the series, and Old/Item1 repeats a name that already
        // exists one folder up.
        for (const char* item : {"Items/Item0", "Items/Item1", "Items/Item3", "Items/Old/Item1"})
            store.Write(std::string(item) + ".txt", item);
    }
    static std::vector<std::string>
    Texts(const std::vector<std::shared_ptr<const engine::TextAsset>>& assets) {
        std::vector<std::string> out;
        for (auto& a : assets)
            out.push_back(a->Text());
        return out;
    }
    engine::test::TempStore store;
};

} // namespace

TEST_F(AResourcesManagerTest, SeriesStopsAtTheFirstGap) {
    using V = std::vector<std::string>;
    // Numbering starts at 0. Item0 and Item1 load, Item2 is missing, and so Item3 is not reached
    // although it exists.
    EXPECT_EQ(Texts(AResourcesManager::LoadIterator<engine::TextAsset>("Items/Item")),
              (V{"Items/Item0", "Items/Item1"}));
    // The second argument is the first number tried; starting on the missing 2 gives an empty list
    // instead of skipping to 3.
    EXPECT_EQ(Texts(AResourcesManager::LoadIterator<engine::TextAsset>("Items/Item", 1)), V{"Items/Item1"});
    EXPECT_TRUE(AResourcesManager::LoadIterator<engine::TextAsset>("Items/Item", 2).empty());
    EXPECT_TRUE(AResourcesManager::LoadIterator<engine::TextAsset>("Nothing/Item").empty());
}

TEST_F(AResourcesManagerTest, FolderDictionaryKeepsTheLastOfTwoAlikeNames) {
    auto items = AResourcesManager::LoadDictionary<engine::TextAsset>("Items");
    // Four files lie under the folder, but two of them share the name Item1, which leaves three
    // entries.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items["Item0"]->Text(), "Items/Item0");
    // The subfolder comes after the folder's own assets.
    EXPECT_EQ(items["Item1"]->Text(), "Items/Old/Item1");
    EXPECT_TRUE(AResourcesManager::LoadDictionary<engine::TextAsset>("Nothing").empty());
    EXPECT_TRUE(AResourcesManager::LoadDictionary<engine::TextAsset>("../Items").empty());
    EXPECT_EQ(AResourcesManager::Load<engine::TextAsset>("Items/Item2"), nullptr);
}

TEST_F(AResourcesManagerTest, JsonRecordMatchesMembersByName) {
    // The names stand in another order than the members, "extra" has no member, and speed is
    // absent and so stays 0.
    store.Write("Data/Level.json", R"({"title": "Docks", "level": 4, "extra": true, "waves": [1, 2]})");
    store.Write("Data/Broken.json", R"({"level": )");
    // This one is valid JSON with text where a number belongs, while Broken cannot be parsed at
    // all. Both must end in a zeroed record and a logged error naming the path.
    store.Write("Data/Wrong.json", R"({"level": "four"})");
    LevelInfo info = AResourcesManager::LoadJson<LevelInfo>("Data/Level");
    EXPECT_EQ(info.level, 4);
    EXPECT_EQ(info.title, "Docks");
    EXPECT_EQ(info.speed, 0.0f);
    EXPECT_EQ(info.waves, (std::vector<int>{1, 2}));

    for (const char* bad : {"Data/Broken", "Data/Wrong"}) {
        LevelInfo zero = AResourcesManager::LoadJson<LevelInfo>(bad);
        EXPECT_EQ(zero.level, 0) << bad;
        EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, std::string("[JSON]: ") + bad)) << bad;
    }
}

TEST_F(AResourcesManagerTest, ResourceLogFollowsTheConfiguredCategory) {
    // These texts are compared letter for letter, spelling included. The 3 counts the dictionary's
    // entries after the two Item1 assets have merged, not the four files read.
    const std::string missing = "[Zelmark - Ressource Loader] [JSON]: Data/None not found !";
    const std::string loaded = "[Zelmark - Ressource Loader] [Items] : 3 TextAsset load !";
    // No kit yet: nothing is logged.
    EXPECT_EQ(AResourcesManager::LoadJson<LevelInfo>("Data/None").level, 0);
    EXPECT_FALSE(h.Log().Contains("Ressource Loader"));

    // A release build starts with the logs off whatever the asset asks for.
    config->activeLogs = HVConfig::HVLogCategories::ZMResourceLoad;
    // The override covers just the start of the kit and is lifted before anything loads, so the
    // silence below must come from a decision taken during the start.
    engine::AppInfo::OverrideDebugBuild(false);
    StartKit();
    engine::AppInfo::OverrideDebugBuild(std::nullopt);
    AResourcesManager::LoadDictionary<engine::TextAsset>("Items");
    EXPECT_FALSE(h.Log().Contains("Ressource Loader"));

    engine::Runtime::Reset();
    // Logs are now allowed, but for a different category, so loading still reports nothing.
    config->activeLogs = HVConfig::HVLogCategories::ZMRequests;
    engine::AppInfo::OverrideDebugBuild(true);
    StartKit();
    engine::AppInfo::OverrideDebugBuild(std::nullopt);
    AResourcesManager::LoadDictionary<engine::TextAsset>("Items");
    AResourcesManager::LoadJson<LevelInfo>("Data/None");
    EXPECT_FALSE(h.Log().Contains("Ressource Loader"));

    // The category is changed on the running kit's configuration without a restart, so it has to
    // be looked up when a load happens.
    config->activeLogs = HVConfig::HVLogCategories::ZMResourceLoad;
    AResourcesManager::LoadDictionary<engine::TextAsset>("Items");
    AResourcesManager::LoadJson<LevelInfo>("Data/None");
    AResourcesManager::LoadIterator<engine::TextAsset>("Items/Item");
    // The log has not been cleared since the test began, so a count of one also proves that the
    // earlier loads wrote nothing.
    EXPECT_EQ(h.Log().Count(loaded), 1);
    EXPECT_EQ(h.Log().Count(missing), 1);
    EXPECT_EQ(h.Log().Count("[Zelmark - Ressource Loader] [Items/Item] : 2 TextAsset load !"), 1);
}

// The build renders content into a second store root; a folder's subfolders there are read
// too, so the sound effects in Sounds/Effects are found from "Sounds".
TEST(AResourcesManagerRoots, SubfoldersOfEveryStoreRootAreRead) {
    engine::Resources::ResetRoot();
    // With a single root the lookups below would say nothing about reading several, so the test
    // stops here.
    ASSERT_GE(engine::Resources::Roots().size(), 2u);
    auto clips = AResourcesManager::LoadDictionary<engine::AudioClip>("Sounds");
    EXPECT_TRUE(clips.contains("Jump"));
    EXPECT_TRUE(clips.contains("Win"));
}
