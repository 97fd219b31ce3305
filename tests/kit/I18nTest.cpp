/*
 * Runs the translation components against small tables in a temporary store, then checks the
 * tables the game ships. In the fixture tests the constructor writes the JSON tables, StartRun
 * builds a fresh kit that reads them together with the stored language, and lookups or labels show
 * what the active language gives. The stored language outlives StartRun, so one test can play
 * several runs of the app. The last test stands outside the fixture and goes through the real
 * bootstrapper.
 */
#include "KitFixture.h"

#include "Zelmark/Scripts/Abstracts/ADataManager.h"
#include "Zelmark/Scripts/HVBootstrapper.h"
#include "Zelmark/Scripts/I18n/I18nElement.h"
#include "Zelmark/Scripts/I18n/I18nManager.h"
#include "Zelmark/Scripts/I18n/I18nResourcesManager.h"
#include "Zelmark/Scripts/I18n/LangSelector.h"

#include "engine/TempStore.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprite.h"

#include <optional>
#include <string>
#include <vector>

using namespace kit_test;

namespace {

// A 4 by 4 sprite filled by one rectangle. Both flags look the same, so tests compare sprite
// pointers and not pictures.
constexpr const char* FLAG = R"({"size": [4, 4], "shapes": [{"shape": "rect", "rect": [0, 0, 4, 4]}]})";

// Tables written for the test: EN and FR with base tables, an empty JA table, no DE table.
class I18nTest : public KitTest {
protected:
    // Each entry serves a lookup rule: PLAY differs between the two FR tables to show which one
    // wins, SETTINGS exists only in the FR base table, and BLANK is present but empty. Further
    // tables must be written before StartRun, as the kit reads them while it starts.
    I18nTest() {
        store.Write("I18n/EN.json", R"({"PLAY": "Play", "NEXT": "Next", "BLANK": ""})");
        store.Write("I18n/FR.json", R"({"PLAY": "Jouer", "NEXT": "Suivant", "BLANK": ""})");
        store.Write("I18n/JA.json", "{}");
        store.Write("I18nBase/FR.json", R"({"PLAY": "Lecture", "SETTINGS": "Paramètres"})");
        store.Write("Sprites/I18n/EN.sprite", FLAG);
        store.Write("Sprites/I18n/FR.sprite", FLAG);
    }
    // The locale override is static and would otherwise leak into tests that run later.
    ~I18nTest() override { engine::DeviceInfo::OverrideLocale(std::nullopt); }

    // The next run of the app: a fresh kit on the same store, on a device with `locale`.
    void StartRun(const std::string& locale = "en_GB.UTF-8") {
        // Drops the previous kit but not the stored preferences. The locale has to be in place
        // before the build, because a first run picks its language from it.
        engine::Runtime::Reset();
        engine::DeviceInfo::OverrideLocale(locale);
        BuildKitObject(config, true, [](engine::GameObject& kit) {
            auto* tables = kit.AddComponent<I18nResourcesManager>();
            // Setting the reference after AddComponent is still in time: the batch wakes its
            // components together once it ends.
            kit.AddComponent<I18nManager>()->i18NResourcesManager = engine::Ref<I18nResourcesManager>(tables);
        });
        h.Step();
    }
    I18nManager& I18n() { return *Kit().i18nManager(); }
    // A label showing `text`, translated from its creation on.
    engine::Text* Label(const std::string& text, bool richTags = true) {
        // The text and its rich text flag come before the element, which takes its key from the
        // text it finds when it is added.
        auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
        label->SetSupportRichText(richTags);
        label->SetText(text);
        label->GetGameObject()->AddComponent<I18nElement>();
        return label;
    }

    engine::test::TempStore store;
};

} // namespace

TEST_F(I18nTest, FirstRunTakesTheDeviceLanguageAndLaterRunsKeepTheStoredOne) {
    struct Case {
        const char* locale;
        const char* stored;
    };
    // Only the language part counts, so fr_CA gives FR. Some languages map to another one (uk and
    // be to RU, eu and ca to ES) or to a different code (he to IW, id to IN), and an unknown or
    // empty locale gives EN. A code is stored even when it has no table, as RU has none here.
    for (Case c :
         {Case{"uk_UA.UTF-8", "RU"}, Case{"be_BY", "RU"}, Case{"hi_IN", "EN"}, Case{"fr_CA.UTF-8", "FR"},
          Case{"eu_ES", "ES"}, Case{"ca", "ES"}, Case{"he_IL", "IW"}, Case{"id_ID", "IN"},
          Case{"zh_TW.UTF-8", "ZH"}, Case{"zh-Hans", "ZH"}, Case{"nb_NO", "NO"}, Case{"sr_RS", "SH"},
          Case{"pt_BR", "PT"}, Case{"C.UTF-8", "EN"}, Case{"", "EN"}, Case{"xx_YY", "EN"}}) {
        // Without this the code stored by the previous case would win over the new locale, as the
        // FR check at the end shows.
        ADataManager::DeleteKey(HVDataManager::LANGUAGE);
        StartRun(c.locale);
        EXPECT_EQ(ADataManager::GetString(HVDataManager::LANGUAGE), c.stored) << c.locale;
    }
    ADataManager::SetString(HVDataManager::LANGUAGE, "FR");
    StartRun("de_DE.UTF-8");
    EXPECT_EQ(ADataManager::GetString(HVDataManager::LANGUAGE), "FR");
    EXPECT_EQ(I18n().GetLanguage(), "FR");
}

TEST_F(I18nTest, LanguageWithoutATableIsStoredWhileTextsShowTheirKeysAndFlagsFallBackToEnglish) {
    StartRun("de_DE");
    // The stored choice and the active language differ here: DE is kept in the store while the
    // manager reports EN.
    EXPECT_EQ(ADataManager::GetString(HVDataManager::LANGUAGE), "DE");
    EXPECT_EQ(I18n().GetLanguage(), "EN");
    ASSERT_NE(I18n().GetCurrentSprite(), nullptr);
    EXPECT_EQ(I18n().GetCurrentSprite(), I18n().GetLangSprite("EN"));
    EXPECT_EQ(I18n().GetLangSprite("DE"), nullptr);
    h.Log().Clear();
    // Only the flag falls back to English, not the texts: EN has "Play", yet the key itself comes
    // back. Nothing is logged either, unlike a key missing from a table that has entries.
    EXPECT_EQ(I18n().GetString("PLAY"), "PLAY");
    EXPECT_EQ(I18n().GetString("ANYTHING"), "ANYTHING");
    EXPECT_TRUE(h.Log().Lines().empty());
}

TEST_F(I18nTest, TranslationsComeFromTheTableThenTheBaseTableElseTheKey) {
    StartRun("fr_FR");
    struct Case {
        const char* lang;
        const char* key;
        const char* text;
        bool logged;
    };
    // PLAY gives "Jouer" and not the base table's "Lecture"; SETTINGS is found only in the base
    // table. An empty text gives the key silently, a missing one gives the key with an error. The
    // empty JA table behaves like no table and stays silent, while EN lacks SETTINGS and has no
    // base table to help, so it logs.
    for (Case c : {Case{"FR", "NEXT", "Suivant", false}, Case{"FR", "PLAY", "Jouer", false},
                   Case{"FR", "SETTINGS", "Paramètres", false}, Case{"FR", "BLANK", "BLANK", false},
                   Case{"FR", "MISSING", "MISSING", true}, Case{"JA", "PLAY", "PLAY", false},
                   Case{"EN", "SETTINGS", "SETTINGS", true}}) {
        I18n().SetLanguage(c.lang);
        // Cleared after the language change, so the line count below covers the lookup alone.
        h.Log().Clear();
        EXPECT_EQ(I18n().GetString(c.key), c.text) << c.lang << " " << c.key;
        std::string line = std::string("[HVManager.i18nManager] Couldn't find the ") + c.lang +
                           " translation for \"" + c.key + "\"";
        EXPECT_EQ(h.Log().Contains(engine::LogLevel::Error, line), c.logged) << line;
        EXPECT_EQ(h.Log().Lines().size(), c.logged ? 1u : 0u) << line;
    }
}

TEST_F(I18nTest, TablesThatAreNotJsonObjectsOfTextsAreLoggedAndKeepWhatIsUsable) {
    // Two ways to lose a whole table, text that is not JSON and an array at the top, and one way
    // to lose a single entry: in YY the number 3 is dropped while NEXT stays.
    store.Write("I18n/XX.json", "not json");
    store.Write("I18n/YY.json", R"({"PLAY": 3, "NEXT": "Nächste"})");
    store.Write("I18n/ZZ.json", R"(["PLAY"])");
    StartRun();
    const auto& tables = Kit().i18nManager()->i18NResourcesManager->i18ns;
    EXPECT_FALSE(tables.contains("XX"));
    EXPECT_FALSE(tables.contains("ZZ"));
    ASSERT_TRUE(tables.contains("YY"));
    EXPECT_EQ(tables.at("YY"), (I18nResourcesManager::Table{{"NEXT", "Nächste"}}));
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[I18n] I18n/XX is not a JSON object of texts"));
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "[I18n] I18n/ZZ is not a JSON object of texts"));
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "the translation of \"PLAY\" is not a text"));
}

TEST_F(I18nTest, ElementsFollowEveryLanguageChangeBeforeItIsAnnounced) {
    StartRun("en_US");
    engine::Text* play = Label("PLAY");
    // One label with rich text and one without, so both kinds are seen to follow the language.
    engine::Text* next = Label("NEXT", false);
    engine::Text* gone = Label("NEXT");
    EXPECT_EQ(play->GetText(), "Play");
    EXPECT_EQ(next->GetText(), "Next");
    // A destroyed label must not disturb the later language changes; the frame lets its removal
    // finish first.
    engine::Object::Destroy(gone->GetGameObject());
    h.Step();

    std::vector<std::string> seen;
    // Records what the labels show at the moment of the announcement. "Jouer/Suivant" therefore
    // proves that both were updated before the listener ran.
    I18n().onChange.AddListener([&] { seen.push_back(play->GetText() + "/" + next->GetText()); });
    I18n().SetLanguage("FR");
    EXPECT_EQ(seen, std::vector<std::string>{"Jouer/Suivant"});
    EXPECT_EQ(ADataManager::GetString(HVDataManager::LANGUAGE), "FR");
    // The key stays the first text, not the translation shown since.
    I18n().SetLanguage("EN");
    EXPECT_EQ(play->GetText(), "Play");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(I18nTest, ElementPrefersThePlainTextAndWithoutAnyTextStaysInert) {
    StartRun("fr_FR");
    engine::GameObject* both = engine::GameObject::Create("Both");
    auto* rich = both->AddComponent<engine::Text>();
    rich->SetText("PLAY");
    auto* plain = both->AddComponent<engine::Text>();
    // This flag alone makes the second text the plain one. It is chosen although the rich text was
    // added first, and the rich text keeps showing "PLAY".
    plain->SetSupportRichText(false);
    plain->SetText("NEXT");
    auto* element = both->AddComponent<I18nElement>();
    EXPECT_FALSE(element->usingRichText);
    EXPECT_EQ(element->Key(), "NEXT");
    EXPECT_EQ(plain->GetText(), "Suivant");
    EXPECT_EQ(rich->GetText(), "PLAY");

    engine::Text* onlyRich = Label("PLAY");
    EXPECT_TRUE(onlyRich->GetGameObject()->GetComponent<I18nElement>()->usingRichText);
    EXPECT_EQ(onlyRich->GetText(), "Jouer");

    // An element without a text logs an error, keeps an empty key and has to survive the language
    // change below.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<I18nElement>();
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "Text component not found for translation"));
    EXPECT_EQ(bare->Key(), "");
    I18n().SetLanguage("EN");
    EXPECT_EQ(plain->GetText(), "Next");
}

TEST_F(I18nTest, LanguageButtonShowsItsFlagSetsItsLanguageThenRunsItsCallback) {
    StartRun("en_GB");
    engine::Text* play = Label("PLAY");
    engine::GameObject* entry = engine::GameObject::Create("Entry");
    auto* selector = entry->AddComponent<LangSelector>();
    // Init gives the button its action and the icon its flag, so both references must be set
    // before it.
    selector->bLang = engine::Ref<engine::Button>(entry->AddComponent<engine::Button>());
    selector->icon = engine::Ref<engine::UiImage>(entry->AddComponent<engine::UiImage>());

    std::vector<std::string> calls;
    selector->Init("FR", [&] { calls.push_back("first saw " + play->GetText()); });
    EXPECT_EQ(selector->icon->GetSprite(), I18n().GetLangSprite("FR"));
    selector->Init("JA", [&] { calls.push_back("second"); }); // replaces the first action
    selector->Init("FR", [&] { calls.push_back("third saw " + play->GetText()); });
    selector->bLang->Press();
    // A single entry shows that each Init replaces the action of the one before. The label began
    // as "Play", so "Jouer" shows the language had changed before the callback ran.
    EXPECT_EQ(calls, std::vector<std::string>{"third saw Jouer"});
    EXPECT_EQ(I18n().GetLanguage(), "FR");
}

TEST(I18nAssets, EveryShippedLanguageHasEveryKeyOfEnglishAndAFlag) {
    engine::test::Harness h;
    engine::RecordingAnalyticsService analytics;
    HVBootstrapper::ExecuteHVManager();
    h.Step();
    I18nManager* i18n = HVManager::instance()->i18nManager();
    ASSERT_NE(i18n, nullptr);
    const auto& tables = i18n->i18NResourcesManager->i18ns;
    // The least set of languages; the loop below also covers further tables. It stops the test if
    // EN is missing, since the lookup that follows needs it.
    for (const char* code : {"EN", "FR", "ES", "DE", "PT", "IT"}) ASSERT_TRUE(tables.contains(code)) << code;
    const auto& english = tables.at("EN");
    for (const auto& [code, table] : tables) {
        EXPECT_NE(i18n->GetLangSprite(code), nullptr) << code;
        for (const auto& [key, text] : english) {
            auto it = table.find(key);
            // Has to stop the test, because the next line reads through the iterator.
            ASSERT_NE(it, table.end()) << code << " lacks " << key;
            EXPECT_FALSE(it->second.empty()) << code << " " << key;
        }
        // Every English key was found above, so an equal size means the same keys: with 10 English
        // keys, an 11th entry can only be an extra one.
        EXPECT_EQ(table.size(), english.size()) << code << " has keys English lacks";
    }
    // Keys of the kit's windows come from the base tables; the game's own table wins.
    EXPECT_EQ(english.at("SOUND"), "Sound");
    EXPECT_EQ(english.at("SETTINGS"), "SETTINGS");
    EXPECT_EQ(tables.at("FR").at("PLAY"), "JOUER");
    // Loading errors carry this prefix, so a shipped table dropped as malformed would show up
    // here.
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, "[I18n]"));
}
