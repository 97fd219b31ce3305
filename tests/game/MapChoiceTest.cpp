/*
 * Checks how ResourcesManager turns the saved level into a map, using small made-up templates in
 * place of the game's own maps. Each test builds a MapStore, which writes the templates and a
 * scene to a temporary store, saves the level and loads the scene; the test then asks the chooser
 * for its map and compares the template's name or the error log. A random pick stays in the
 * chooser's mapLast until that is set to null.
 */
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Utils/ResourcesManager.h"

#include "engine/TempStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace Holvane;

namespace {

// A scratch store with map templates 0 .. files-1 and a scene holding the map chooser;
// numberMaps 0 lets the chooser count the files.
struct MapStore {
    engine::test::Harness h;
    engine::test::TempStore store;
    ResourcesManager* chooser = nullptr;

    MapStore(int files, int numberMaps, int ignoreFirst, int level) {
        for (int i = 0; i < files; ++i)
            store.Write("Maps/Map" + std::to_string(i) + ".json",
                        R"({"name": "Map)" + std::to_string(i) + R"(", "components": [{"type": "Map"}]})");
        // Saved before the scene loads, so the managers can find it from the start.
        h.Prefs().SetInt("LEVEL1", level);
        store.Write(
            "Scenes/Choice.json",
            R"({"name": "Choice", "roots": [{"name": "Managers", "components": [{"type": "DataManager"},
                        {"type": "ResourcesManager", "fields": {"numberMaps": )" +
                std::to_string(numberMaps) + R"(, "ignoreFirstMapRandom": )" + std::to_string(ignoreFirst) +
                "}}]}]}");
        EXPECT_TRUE(engine::SceneLoader::Load("Scenes/Choice"));
        chooser = h.Find("Managers")->GetComponent<ResourcesManager>();
    }
    // The template's name carries its number, so it tells which file was picked; no map gives an
    // empty name.
    std::string Chosen() {
        auto map = chooser->GetMap();
        return map ? map->Root()->Name() : "";
    }
    bool Logged(const std::string& part) {
        for (const auto& line : h.Log().Lines())
            if (line.level == engine::LogLevel::Error && line.text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST(MapChoice, TheSavedLevelPicksItsTemplateAndBadLevelsPlayTheFirst) {
    struct Case {
        int level;
        const char* map;
    };
    // Level n plays Map n-1, so 30 is the last level with a map of its own.
    for (const Case& c :
         {Case{1, "Map0"}, Case{2, "Map1"}, Case{30, "Map29"}, Case{0, "Map0"}, Case{-4, "Map0"}}) {
        MapStore s(30, 0, 5, c.level);
        EXPECT_EQ(s.chooser->numberMaps, 30);
        EXPECT_EQ(s.Chosen(), c.map) << "level " << c.level;
    }
}

TEST(MapChoice, BeyondTheMapsADrawFromTheIgnoredOnesToTheLastIsKeptUntilAWin) {
    MapStore s(30, 0, 5, 31);
    engine::Random::Seed(7);
    std::string first = s.Chosen();
    // A replay (lose, back, retry) keeps the pick.
    EXPECT_EQ(s.Chosen(), first);
    EXPECT_EQ(s.chooser->GetMap(), s.chooser->mapLast());
    int lowest = 100, highest = -1;
    // Each turn drops the kept pick, or all 400 would return the same map. With 25 maps to draw
    // from, an even draw misses a given one with a chance below one in ten million.
    for (int i = 0; i < 400; ++i) {
        s.chooser->SetMapLast(nullptr);
        int index = std::stoi(s.Chosen().substr(3));
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    }
    EXPECT_EQ(lowest, 5);
    EXPECT_EQ(highest, 29);

    // The same seed draws the same maps.
    engine::Random::Seed(7);
    s.chooser->SetMapLast(nullptr);
    EXPECT_EQ(s.Chosen(), first);
}

TEST(MapChoice, AMissingTemplateIsNamedAndMapZeroPlaysInstead) {
    // Three files but a set count of 4: level 4 asks for index 3, inside the count yet without a
    // template.
    MapStore s(3, 4, 1, 4);
    EXPECT_EQ(s.Chosen(), "Map0");
    EXPECT_TRUE(s.Logged("Maps/Map3"));
}

TEST(MapChoice, NoMapsAtAllIsAnErrorAtStartAndNoChoice) {
    MapStore s(0, 0, 0, 3);
    EXPECT_EQ(s.chooser->numberMaps, 0);
    // Already logged by the scene load, before GetMap is called.
    EXPECT_TRUE(s.Logged("numberMaps is 0"));
    EXPECT_EQ(s.chooser->GetMap(), nullptr);
}
