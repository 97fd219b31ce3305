/*
 * Checks how resources are found, refused, cached and turned into typed objects. Tests write small
 * files into a temporary store and then ask Resources for them by a path without extension, either
 * singly, by folder or as a numbered series. Two asset classes and a loader for .dat files are
 * registered during static initialisation, before a test runs, so that configs and a new kind of
 * resource can be loaded by type. The harness log is shared by the steps of a test, and it is
 * cleared before a check that depends on which call wrote a message.
 */
#include "engine/core/Resources.h"
#include "engine/TempStore.h"
#include "engine/core/Asset.h"
#include "engine/core/Registry.h"
#include "engine/core/TextAsset.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Its defaults are part of the tests: Config/C.json leaves out "lives" and must come back with the
// 3 given here. OnLoad sets loaded, which is how the test sees that the hook ran.
class TestConfig : public Asset {
public:
    int lives = 3;
    float speed = 1.0f;
    std::string title;
    // In the data this is the path of another resource. Loading the config also loads that text,
    // so Credits.txt has to be in the store first.
    std::shared_ptr<const TextAsset> credits;
    bool loaded = false;
    void OnLoad() override { loaded = true; }
};
// A second asset class, so that a folder can hold a file of the wrong kind for the type asked for.
class OtherConfig : public Asset {};

// The registration happens in the initialiser; the constant itself is not read again. The string
// given to Reflect is the one the "type" key of a JSON file must carry.
const auto regTestConfig = Reflect<TestConfig>("TestConfig")
                               .Base<Asset>()
                               .Field("lives", &TestConfig::lives)
                               .Field("speed", &TestConfig::speed)
                               .Field("title", &TestConfig::title)
                               .Field("credits", &TestConfig::credits);
const auto regOtherConfig = Reflect<OtherConfig>("OtherConfig").Base<Asset>();

// A kind of resource the store knows nothing about, plugged in by its loader alone.
class Blob : public Resource {
public:
    explicit Blob(size_t size) : size(size) {}
    size_t size;
};
// The lambda is called on the spot, which registers the loader during static initialisation. A
// bool is returned only so that there is a constant to initialise.
const bool blobLoader = [] {
    Resources::AddLoader<Blob>({".dat"}, [](const Resources::File& file) -> std::shared_ptr<Resource> {
        std::string bytes;
        // A null result is how a loader reports that it could not make the resource.
        if (!file.ReadText(bytes)) return nullptr;
        return std::make_shared<Blob>(bytes.size());
    });
    return true;
}();

class ResourcesTest : public ::testing::Test {
protected:
    test::Harness h;
    test::TempStore store;
};

// Turns a list of resources into their store paths in the same order, so one comparison checks
// both the content and the sorting. The entries must not be null.
template <class T> std::vector<std::string> Names(const std::vector<std::shared_ptr<const T>>& list) {
    std::vector<std::string> out;
    for (auto& r : list)
        out.push_back(r->Path());
    return out;
}

} // namespace

TEST_F(ResourcesTest, FoldersLoadSortedByNameAndSeriesStopAtTheFirstGap) {
    // Each file holds its own path as text. The names are chosen to give a gap (no Map3), a
    // subfolder, a file that is not text, and numbers whose text order differs from their value.
    for (const char* f :
         {"Levels/b.txt", "Levels/a.json", "Levels/c10.txt", "Levels/c2.txt", "Levels/skip.png",
          "Levels/Sub/z.txt", "Maps/Map0.txt", "Maps/Map1.txt", "Maps/Map2.txt", "Maps/Map4.txt"})
        store.Write(f, f);
    // Sorting is by characters, so c10 comes before c2 because '1' is less than '2'. The PNG is
    // left out because it is no text, and Sub/z because subfolders are not entered.
    EXPECT_EQ(Names(Resources::LoadAll<TextAsset>("Levels")),
              (std::vector<std::string>{"Levels/a", "Levels/b", "Levels/c10", "Levels/c2"}));
    // The series counts up from 0 and ends at the first number without a file: Map3 is missing, so
    // Map4 is not reached.
    EXPECT_EQ(Names(Resources::LoadSeries<TextAsset>("Maps/Map")),
              (std::vector<std::string>{"Maps/Map0", "Maps/Map1", "Maps/Map2"}));
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
    EXPECT_TRUE(Resources::LoadSeries<TextAsset>("Maps/None").empty());

    // A new resource kind plugs in through its loader alone.
    store.Write("Data/one.dat", "1234");
    store.Write("Data/two.dat", "12");
    // "one" sorts before "two", so the first blob is the one with 4 bytes.
    auto blobs = Resources::LoadAll<Blob>("Data");
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_EQ(blobs[0]->size, 4u);
    EXPECT_EQ(Resources::Load<Blob>("Data/two")->size, 2u);
    // Levels/b exists, but as .txt. The Blob loader is registered for .dat alone, so a load by
    // that type finds nothing.
    EXPECT_FALSE(Resources::Load<Blob>("Levels/b"));
}

// Covers the forms of a path that could name something other than one plain file in the store.
// Each must give null and an error, and a good path must still load afterwards.
TEST_F(ResourcesTest, PathsThatLeaveTheStoreAreRefused) {
    store.Write("Notes/Readme.txt", "inside");
    // The file lies beside the store's folder, and its name is made from the folder's unique name,
    // so runs at the same time do not share it.
    const std::filesystem::path outside =
        store.Root().parent_path() / (store.Root().filename().string() + "-out.txt");
    { std::ofstream(outside) << "outside"; }
    // The link has a valid name inside the store but points outside it, so checking the text of
    // the path alone would let it through.
    std::filesystem::create_symlink(outside, store.Root() / "Notes/Link.txt");

    // The entry with a NUL needs its length of 14 (12 characters, the NUL and the x). Built from
    // the literal alone, the string would end at the NUL and become the valid path Notes/Readme.
    const std::string refused[] = {
        "../x",
        "Notes/../../x",
        "..",
        "/etc/passwd",
        "Notes\\Readme",
        std::string("Notes/Readme\0x", 14),
        "",
        "Notes//Readme",
        "./Notes/Readme",
        "Notes/",
        "C:/Windows",
        "Notes/Link",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        // Without clearing, the error of an earlier path would satisfy the check for this one.
        h.Log().Clear();
        EXPECT_FALSE(Resources::Load<TextAsset>(path));
        EXPECT_TRUE(h.Log().Contains(LogLevel::Error, "[Resources] refused path"));
    }
    h.Log().Clear();
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("../").empty());
    EXPECT_TRUE(h.Log().Contains(LogLevel::Error, "[Resources] refused path \"../\""));
    // NUL and control bytes are written escaped, so a log line stays one line.
    h.Log().Clear();
    // The four bytes are a, NUL, newline and b. The last two escapes in the expected text
    // therefore read \x0a followed by the letter b.
    Resources::Load<TextAsset>(std::string("a\0\nb", 4));
    EXPECT_TRUE(h.Log().Contains("[Resources] refused path \"a\\x00\\x0ab\""));

    EXPECT_EQ(Resources::Load<TextAsset>("Notes/Readme")->Text(), "inside");
    // This file is outside the store's folder, so TempStore does not remove it.
    std::filesystem::remove(outside);
}

TEST_F(ResourcesTest, TextAssetsHoldTheRawTextAndAreCached) {
    store.Write("Tables/Words.txt", "one\ntwo\n");
    store.Write("Tables/Prices.json", R"({"gem": 5})");
    auto words = Resources::Load<TextAsset>("Tables/Words");
    ASSERT_TRUE(words);
    // The text comes back byte for byte, including the newline at the end.
    EXPECT_EQ(words->Text(), "one\ntwo\n");
    EXPECT_EQ(words->Path(), "Tables/Words");
    EXPECT_EQ(words->Name(), "Words");
    // Compares the pointers: the second load must return the cached object, not an equal copy.
    EXPECT_EQ(Resources::Load<TextAsset>("Tables/Words"), words);
    EXPECT_EQ(Resources::Load<TextAsset>("Tables/Prices")->Text(), R"({"gem": 5})");
    // A missing file is a quiet null, unlike a refused path, so callers can probe for optional
    // resources without filling the log.
    h.Log().Clear();
    EXPECT_FALSE(Resources::Load<TextAsset>("Tables/Missing"));
    EXPECT_TRUE(h.Log().Lines().empty());
}

// Follows configs from JSON to typed objects: registered fields, the default for a key left out, a
// nested resource, the type check, and one message for each kind of broken file.
TEST_F(ResourcesTest, ConfigAssetsLoadTheirFieldsThroughTheRegistry) {
    store.Write("Credits.txt", "us");
    store.Write(
        "Config/A.json",
        R"({"type": "TestConfig", "fields": {"lives": 5, "speed": 2.5, "title": "A", "credits": "Credits"}})");
    store.Write("Config/B.json", R"({"type": "OtherConfig"})");
    store.Write("Config/C.json", R"({"type": "TestConfig", "fields": {"title": "C"}})");
    store.Write("Broken/Field.json", R"({"type": "TestConfig", "fields": {"speed": "fast"}})");
    store.Write("Broken/Type.json", R"({"type": "Nope", "fields": {}})");
    store.Write("Broken/Json.json", R"({"type": )");

    auto a = Resources::Load<TestConfig>("Config/A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->lives, 5);
    EXPECT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->title, "A");
    EXPECT_EQ(a->credits->Text(), "us");
    EXPECT_TRUE(a->loaded);
    // Asking by the base class gives the same cached object as asking by the class itself.
    EXPECT_EQ(Resources::Load<Asset>("Config/A"), a);
    EXPECT_EQ(Resources::Load<TestConfig>("Config/C")->lives, 3);
    // A folder of mixed kinds gives only the kind asked for, quietly.
    h.Log().Clear();
    auto all = Resources::LoadAll<TestConfig>("Config");
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Config/A", "Config/C"}));
    EXPECT_TRUE(h.Log().Lines().empty());
    // A direct load of the wrong kind is logged, while LoadAll above passed over the same file in
    // silence.
    EXPECT_FALSE(Resources::Load<TestConfig>("Config/B"));
    EXPECT_TRUE(h.Log().Contains("[Resources] Config/B.json is a OtherConfig, not a TestConfig"));

    struct Case {
        const char* path;
        const char* message;
    };
    // The messages name the file and, where the JSON could be read, the place in it, such as
    // /fields/speed. Malformed text has no such place.
    const Case broken[] = {
        {"Broken/Field", "[Asset] Broken/Field.json: /fields/speed: expected a number"},
        {"Broken/Type", "[Asset] Broken/Type.json: /type: Nope is not a registered asset class"},
        {"Broken/Json", "[Asset] Broken/Json.json: malformed JSON"},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.path);
        h.Log().Clear();
        EXPECT_FALSE(Resources::Load<TestConfig>(c.path));
        EXPECT_TRUE(h.Log().Contains(LogLevel::Error, c.message));
    }
}
