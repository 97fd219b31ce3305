/*
 * Checks the stored player progress from both ends: each operation is run through DataManager,
 * read back through it, and then compared with what the device store holds under the literal key.
 * This pins the key names and value formats as well as the behaviour, so renaming a key fails here
 * even if reads and writes still agree. One table drives most of it, wiping the store before each
 * row. Separate tests cover the defaults of a fresh store and skin lists that do not parse.
 */
#include "Src/Scripts/Utils/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using Holvane::DataManager;

namespace {

class DataManagerTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the harness is up before the next member creates
    // its object.
    engine::test::Harness h;
    DataManager& data = *engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
};

// What the device store holds under a raw key: an int, a text, or nothing.
engine::Json Stored(engine::Preferences& prefs, const std::string& key, const engine::Json& like) {
    // Becomes a JSON null, which equals none of the expected values, so a key that was never
    // written fails the comparison.
    if (!prefs.HasKey(key)) return nullptr;
    // The expected value picks the getter: a text is read as a string, anything else as an int.
    if (like.is_string()) return prefs.GetString(key);
    return prefs.GetInt(key);
}

} // namespace

TEST_F(DataManagerTest, AFreshStoreReadsTheDefaults) {
    EXPECT_EQ(data.GetLevel(), 1);
    EXPECT_EQ(data.GetGamepadLevel(), 1);
    EXPECT_TRUE(data.GetColorSkinState().empty());
    EXPECT_TRUE(data.GetSpecialSkinState().empty());
    EXPECT_TRUE(data.GetPointerSkinsState().empty());
    for (const char* special : {"Special1", "Special2", "Special3", "Special4"}) {
        EXPECT_EQ(data.GetGamepadUnlock(special), 0) << special;
        EXPECT_FALSE(data.IsControllerTested(special)) << special;
    }
    EXPECT_EQ(data.GetPseudo(), "Player");
    EXPECT_EQ(data.GetNumCharacter(), -1);
    EXPECT_FALSE(data.IsUnlockNumCharacter(4));
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
}

TEST_F(DataManagerTest, EachOperationWritesItsRawKeyAndReadsBack) {
    using J = engine::Json;
    using D = DataManager&;
    struct Case {
        const char* name;
        // Written straight to the store, so the row starts from a level that no operation had to
        // reach.
        int presetLevel;         // 0: none
        std::function<J(D)> act; // the operation, then what reads it back
        J result;
        // The full raw key, which ends in 1 in each row. An index or name goes before that digit:
        // unlocking character 3 writes NUMCHARACTER31, while the chosen character sits under
        // NUMCHARACTER1.
        std::string key;
        J stored;
    };
    // clang-format off
    const Case cases[] = {
        {"next level on a fresh store", 0, [](D d) { return J{d.NextLevel(), d.GetLevel()}; },
         {2, 2}, "LEVEL1", 2},
        {"previous level at 1", 0, [](D d) { return J{d.PrevLevel(), d.GetLevel()}; },
         {1, 1}, "LEVEL1", 1},
        {"previous level at 7", 7, [](D d) { return J{d.PrevLevel(), d.GetLevel()}; },
         {6, 6}, "LEVEL1", 6},
        {"next level at the largest int", INT_MAX, [](D d) { return J{d.NextLevel(), d.GetLevel()}; },
         {INT_MAX, INT_MAX}, "LEVEL1", INT_MAX},
        {"gamepad level", 0, [](D d) { d.SetGamepadLevel(3); return J(d.GetGamepadLevel()); },
         3, "GAMEPADLEVEL1", 3},
        {"special controller unlock", 0,
         [](D d) { d.SetGamepadUnlock("Special3", 1); return J(d.GetGamepadUnlock("Special3")); },
         1, "Special31", 1},
        {"special controller tried", 0,
         [](D d) {
             d.SetControllerTested("Special2");
             // Special1 is read as well, to show that the mark belongs to one controller and not
             // to all.
             return J{d.IsControllerTested("Special2"), d.IsControllerTested("Special1")};
         },
         {true, false}, "TEST_CONTROLLERSpecial21", 1},
        {"colour skins", 0, [](D d) { d.SetColorSkinsState({2, 1, 0}); return J(d.GetColorSkinState()); },
         {2, 1, 0}, "COLOR_SKINS_STATE1", "[2,1,0]"},
        {"special skins", 0, [](D d) { d.SetSpecialSkinsState({0, 0, 2}); return J(d.GetSpecialSkinState()); },
         {0, 0, 2}, "SPECIAL_SKINS_STATE1", "[0,0,2]"},
        {"pointer skins, none", 0, [](D d) { d.SetPointerSkinsState({}); return J(d.GetPointerSkinsState()); },
         J::array(), "POINTER_SKINS_STATE1", "[]"},
        {"name", 0, [](D d) { d.SetPseudo("Ann"); return J(d.GetPseudo()); },
         "Ann", "PSEUDO1", "Ann"},
        {"chosen character", 0, [](D d) { d.SetNumCharacter(2); return J(d.GetNumCharacter()); },
         2, "NUMCHARACTER1", 2},
        {"unlocked character", 0,
         [](D d) {
             bool before = d.IsUnlockNumCharacter(3);
             d.UnlockNumCharacter(3);
             return J{before, d.IsUnlockNumCharacter(3)};
         },
         {false, true}, "NUMCHARACTER31", 1},
        {"character 0, unlocked by asking", 0, [](D d) { return J(d.IsUnlockNumCharacter(0)); },
         true, "NUMCHARACTER01", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one component and one store, so without the wipe a level left by one row
        // would change the next.
        h.Prefs().DeleteAll();
        if (c.presetLevel) h.Prefs().SetInt("LEVEL1", c.presetLevel);
        EXPECT_EQ(c.act(data), c.result);
        EXPECT_EQ(Stored(h.Prefs(), c.key, c.stored), c.stored);
    }
}

TEST_F(DataManagerTest, ADamagedSkinListReadsAsEmptyAndStaysStored) {
    // In turn: an element of the wrong type, an object instead of a list, a list cut short, and a
    // number that is not whole.
    for (const char* text : {R"([1,"x"])", "{}", "[1,", "[2.5]"}) {
        SCOPED_TRACE(text);
        h.Prefs().SetString("SPECIAL_SKINS_STATE1", text);
        // Drops the errors of the previous text, which name the same key and would satisfy the
        // check below.
        h.Log().Clear();
        EXPECT_TRUE(data.GetSpecialSkinState().empty());
        EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "SPECIAL_SKINS_STATE1"));
        // Reading must not write the empty result back over the stored text.
        EXPECT_EQ(h.Prefs().GetString("SPECIAL_SKINS_STATE1"), text);
    }
}
