/*
 * Starts the game as the app does and checks that the scene arrives whole: a quiet log, the links
 * to the main components filled, and the expected objects present. The kit must run before the
 * scene loads, or its link would not be the one the components copied.
 */
#include "Links.h"

#include "Zelmark/Scripts/HVBootstrapper.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/core/SceneLoader.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

using namespace Holvane;
using game_test::Links;

// The app's start-up: the kit first, then the game scene.
TEST(GameScene, LoadsAfterTheKitWithEveryLinkSetAndItsPlacesReady) {
    engine::test::Harness h;
    Zelmark::HVBootstrapper::ExecuteHVManager();
    ASSERT_TRUE(engine::SceneLoader::Load("Scenes/Game"));
    h.Step(3);
    // Levels are ordered, so one comparison rejects warnings and whatever ranks above them.
    for (const auto& line : h.Log().Lines())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;

    EXPECT_EQ(Links::Holders(), (std::array<std::string, 5>{"Game", "DataManager", "ResourcesManager",
                                                            "Player", "Main Camera"}));
    EXPECT_EQ(Links::Kit(), Zelmark::HVManager::instance());
    // The saved values and the map chooser are created before every other game component.
    EXPECT_EQ(h.Find("DataManager")->GetComponent<DataManager>()->CreationOrder(), -1);
    // Both must come before the components that read them while being created.
    EXPECT_EQ(h.Find("ResourcesManager")->GetComponent<ResourcesManager>()->CreationOrder(), -1);
    for (const char* place :
         {"BonusModule", "Canvas/MenuHome", "Canvas/MenuGame", "Canvas/MenuLose", "Canvas/MenuWin",
          "Canvas/MenuUnlock", "Canvas/MenuGamepad", "Canvas/MenuHome/BonusMenu"})
        EXPECT_NE(h.Find(place), nullptr) << place;
}
