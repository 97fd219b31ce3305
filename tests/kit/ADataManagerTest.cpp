/*
 * Exercises ADataManager from both sides: values go in through the manager and are inspected under
 * their stored key, or are planted under that key and read back through the manager. That pins the
 * key suffix as well as the exact stored text, on which data already saved by players depends. Two
 * reflected records, one nested in the other, carry the JSON cases. The harness in the fixture
 * supplies the log that the damaged-data test searches for error messages.
 */
#include "Zelmark/Scripts/Abstracts/ADataManager.h"

#include "engine/core/Registry.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

using Holvane::ADataManager;

namespace {

struct Skin {
    std::string name;
    int state = 0;
};

struct Wardrobe {
    int version = 0;
    std::vector<Skin> skins;
    engine::Ref<engine::GameObject> owner;
};

// The strings given here are the names that appear in the stored JSON. Skin has to be known as
// well as Wardrobe, because a wardrobe holds a list of skins.
const auto regSkin = engine::Reflect<Skin>("Skin").Field("name", &Skin::name).Field("state", &Skin::state);
const auto regWardrobe = engine::Reflect<Wardrobe>("Wardrobe")
                             .Field("version", &Wardrobe::version)
                             .Field("skins", &Wardrobe::skins)
                             .Field("owner", &Wardrobe::owner);

class ADataManagerTest : public ::testing::Test {
protected:
    // Reaches the store without the manager's suffix, so keys passed to it must be written out in
    // full, such as "LANGUAGE1".
    engine::Preferences& Raw() { return engine::Preferences::Current(); }
    engine::test::Harness h;
};

} // namespace

TEST_F(ADataManagerTest, EveryOperationGoesThroughTheVersionedKey) {
    // The suffix is joined on without a separator, so "LANGUAGE" is stored as "LANGUAGE1".
    EXPECT_EQ(ADataManager::GetKey("LANGUAGE"), "LANGUAGE1");
    EXPECT_EQ(ADataManager::GetKey("MMP_EVENT_10_interstitials_watched"),
              "MMP_EVENT_10_interstitials_watched1");

    ADataManager::SetString("LANGUAGE", "FR");
    EXPECT_EQ(Raw().GetString("LANGUAGE1"), "FR");
    EXPECT_FALSE(Raw().HasKey("LANGUAGE"));
    EXPECT_TRUE(ADataManager::HasKey("LANGUAGE"));
    // The full stored key is tested as that key followed by another "1".
    EXPECT_FALSE(ADataManager::HasKey("LANGUAGE1"));

    ADataManager::DeleteKey("LANGUAGE");
    EXPECT_FALSE(Raw().HasKey("LANGUAGE1"));
}

TEST_F(ADataManagerTest, TypedValuesUseTheirDefaultOnlyWhenAbsent) {
    EXPECT_EQ(ADataManager::GetInt("I", 7), 7);
    EXPECT_EQ(ADataManager::GetFloat("F", 0.5f), 0.5f);
    EXPECT_EQ(ADataManager::GetString("S", "none"), "none");
    EXPECT_TRUE(ADataManager::GetBool("B", true));

    // Each value written is the zero or empty value of its type. A reader that took 0 or "" for
    // absent would hand back 7, 0.5 or "none" below.
    ADataManager::SetInt("I", 0);
    ADataManager::SetFloat("F", 0);
    ADataManager::SetString("S", "");
    ADataManager::SetBool("B", false);
    EXPECT_EQ(ADataManager::GetInt("I", 7), 0);
    EXPECT_EQ(ADataManager::GetFloat("F", 0.5f), 0.0f);
    EXPECT_EQ(ADataManager::GetString("S", "none"), "");
    EXPECT_FALSE(ADataManager::GetBool("B", true));
}

TEST_F(ADataManagerTest, BoolsAreStoredAsOneOrZeroAndOnlyOneReadsTrue) {
    ADataManager::SetBool("ON", true);
    ADataManager::SetBool("OFF", false);
    // The -1 default tells a stored 0 from a missing key.
    EXPECT_EQ(Raw().GetInt("ON1", -1), 1);
    EXPECT_EQ(Raw().GetInt("OFF1", -1), 0);

    struct Case {
        int stored;
        bool read;
    };
    // The default passed below is true, so a false result for 0, 2 and -1 shows that the stored
    // number is compared with 1, and that the default plays no part once the key exists.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Raw().SetInt("FLAG1", c.stored);
        EXPECT_EQ(ADataManager::GetBool("FLAG", true), c.read) << c.stored;
    }
}

TEST_F(ADataManagerTest, ArraysObjectsAndDictionariesAreCompactJsonText) {
    ADataManager::SetArray<float>("A", {0.1f, 2.0f, -3.5f});
    // Floats keep their short form (0.1, not 0.10000000149), and a whole one keeps its decimal
    // part (2.0).
    EXPECT_EQ(Raw().GetString("A1"), "[0.1,2.0,-3.5]");
    EXPECT_EQ(ADataManager::GetArray<float>("A"), (std::vector<float>{0.1f, 2.0f, -3.5f}));

    std::map<std::string, double> revenue{{"banner", 0.00002}, {"inter", 0.5}};
    ADataManager::SetObject("R", revenue);
    EXPECT_EQ(Raw().GetString("R1"), R"({"banner":2e-05,"inter":0.5})");
    EXPECT_EQ((ADataManager::GetObject<std::map<std::string, double>>("R")), revenue);

    // Integer keys cannot be JSON object names, so a dictionary is stored as a list of key/value
    // pairs. The pairs follow the map's numeric order: 2 comes before 10, where text order would
    // put "10" first.
    std::map<int, std::string> names{{2, "two"}, {10, "ten"}};
    ADataManager::SetDictionary("D", names);
    EXPECT_EQ(Raw().GetString("D1"), R"([{"key":2,"value":"two"},{"key":10,"value":"ten"}])");
    EXPECT_EQ((ADataManager::GetDictionary<int, std::string>("D")), names);
}

TEST_F(ADataManagerTest, RecordsAreWrittenByMemberInDeclarationOrder) {
    ADataManager::SetObject("W", Wardrobe{2, {{"gold", 1}, {"red", 0}}, {}});
    // An empty reference is written as null rather than left out.
    EXPECT_EQ(Raw().GetString("W1"),
              R"({"version":2,"skins":[{"name":"gold","state":1},{"name":"red","state":0}],"owner":null})");
    Wardrobe back = ADataManager::GetObject<Wardrobe>("W");
    EXPECT_EQ(back.version, 2);
    ASSERT_EQ(back.skins.size(), 2u);
    EXPECT_EQ(back.skins[0].name, "gold");

    // Members the text leaves out keep their zero values; names the record lacks are passed over.
    Raw().SetString("W1", R"({"colour":"blue","skins":[{"state":2}]})");
    back = ADataManager::GetObject<Wardrobe>("W");
    EXPECT_EQ(back.version, 0);
    ASSERT_EQ(back.skins.size(), 1u);
    EXPECT_EQ(back.skins[0].state, 2);
    EXPECT_EQ(back.skins[0].name, "");
    EXPECT_EQ(ADataManager::GetArray<Skin>("NONE").size(), 0u);
}

TEST_F(ADataManagerTest, AbsentContainersReadAsTheirDecodedDefault) {
    EXPECT_TRUE(ADataManager::GetArray<int>("NONE").empty());
    EXPECT_TRUE((ADataManager::GetObject<std::map<std::string, double>>("NONE")).empty());
    EXPECT_TRUE((ADataManager::GetDictionary<std::string, int>("NONE")).empty());
    // The second argument is JSON text, decoded just as a stored value would be, so "[4,5]" yields
    // the two numbers.
    EXPECT_EQ(ADataManager::GetArray<int>("NONE", "[4,5]"), (std::vector<int>{4, 5}));
}

TEST_F(ADataManagerTest, DamagedJsonReadsAsTheDefaultAndStaysStored) {
    struct Case {
        const char* stored;
        const char* logged;
    };
    // The first text is cut short and fails to parse. The other two parse, but fit none of the
    // three types read below: a list with a string in it, and an object whose value is text.
    for (Case c : {Case{"{\"a\":1", "is not valid JSON"}, Case{"[1,\"x\"]", "does not hold"},
                   Case{"{\"a\":\"text\"}", "does not hold"}}) {
        // Without this, a message from an earlier case could satisfy the log checks of the current
        // one.
        h.Log().Clear();
        Raw().SetString("V1", c.stored);
        EXPECT_TRUE(ADataManager::GetArray<int>("V").empty()) << c.stored;
        EXPECT_TRUE((ADataManager::GetObject<std::map<std::string, int>>("V")).empty()) << c.stored;
        EXPECT_TRUE((ADataManager::GetDictionary<std::string, int>("V")).empty()) << c.stored;
        EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[ADataManager] V1 ")) << c.stored;
        EXPECT_TRUE(h.Log().Contains(c.logged)) << c.stored;
        // Reading must neither erase nor overwrite text it cannot decode.
        EXPECT_EQ(Raw().GetString("V1"), c.stored);
    }
}

TEST_F(ADataManagerTest, DeleteAllErasesEverythingOnlyWhenForced) {
    ADataManager::SetInt("HV_PLAYER_LAUNCH_COUNT", 4);
    Raw().SetInt("BONUSBlackHole", 1); // written beside the kit's scheme

    // Leaving the argument out has to mean the same as passing false.
    ADataManager::DeleteAll();
    ADataManager::DeleteAll(false);
    EXPECT_EQ(ADataManager::GetInt("HV_PLAYER_LAUNCH_COUNT"), 4);
    EXPECT_TRUE(Raw().HasKey("BONUSBlackHole"));

    ADataManager::DeleteAll(true);
    // With no default given, an erased integer reads as 0.
    EXPECT_EQ(ADataManager::GetInt("HV_PLAYER_LAUNCH_COUNT"), 0);
    EXPECT_FALSE(Raw().HasKey("BONUSBlackHole"));
}
