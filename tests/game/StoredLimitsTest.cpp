// Saved values at the ends of the int range, as a damaged or edited store may hold them: the
// game starts, plays and wins on them without an overflow, and a level below 1 is repaired.
#include "game/Links.h"

#include "Src/Scripts/Menus/MenuGamepad.h"
#include "Src/Scripts/Menus/UnlockManager.h"

#include "Zelmark/Scripts/HVDataManager.h"
#include "Zelmark/Scripts/HVManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace game_test;

TEST(StoredLimits, CountersSaturateAndASavedLevelBelowOneIsRepaired) {
    struct Case {
        const char* name;
        int level, gamepadLevel, counters;
        int levelAfter; // the saved level once the game has started
    };
    const Case cases[] = {
        {"lowest", INT_MIN, INT_MIN, INT_MIN, 1},
        {"negative", -5, 0, -1, 1},
        {"highest", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::Harness h;
        for (const char* key : {"HV_PLAYER_LAUNCH_COUNT1", "HV_PLAYER_GAME_COUNT1", "INTERSTITIALS_NB1",
                                "REWARDEDS_NB1", "TIMESTAMP1"})
            h.Prefs().SetInt(key, c.counters);
        h.Prefs().SetInt("GAMEPADLEVEL1", c.gamepadLevel);
        Holvane::Game* game = StartGameScene(h, {.level = c.level});
        ASSERT_TRUE(game);
        EXPECT_EQ(h.Prefs().GetInt("LEVEL1"), c.levelAfter);
        EXPECT_EQ(h.Log().Contains(engine::LogLevel::Warning, "[DataManager] the saved LEVEL"), c.level < 1);
        EXPECT_GE(h.Prefs().GetInt("GAMEPADLEVEL1"), 1);

        // The controller screen, the unlock table and the kit's counters on these values.
        game->menuGamepad->UpdateGamepads();
        Holvane::Zelmark::HVManager* kit = Links::Kit();
        ASSERT_TRUE(kit);
        kit->OnGameStarted(Links::Data()->GetLevel());
        kit->OnGameFinished(true);
        kit->dataManager()->IncrementInterstitialsNb();
        kit->dataManager()->IncrementRewardedsNb();
        Links::Data()->NextLevel();
        h.Find("UnlockManager")->GetComponent<Holvane::UnlockManager>()->UnlockGamepadLevel();
        h.Find("UnlockManager")->GetComponent<Holvane::UnlockManager>()->GetProgress();
        const int raised = c.counters == INT_MAX ? INT_MAX : c.counters + 1;
        EXPECT_EQ(h.Prefs().GetInt("HV_PLAYER_LAUNCH_COUNT1"), raised);
        for (const char* key : {"HV_PLAYER_GAME_COUNT1", "INTERSTITIALS_NB1", "REWARDEDS_NB1"})
            EXPECT_EQ(h.Prefs().GetInt(key), raised) << key;
        EXPECT_EQ(h.Prefs().GetInt("LEVEL1"), c.levelAfter == INT_MAX ? INT_MAX : c.levelAfter + 1);
        // Found by the stored-values fuzzer: now minus a first-run time of INT_MIN.
        if (c.counters == INT_MIN) {
            EXPECT_EQ(kit->dataManager()->GetDiffTimestamp(), INT_MAX);
        }
    }
}
