/*
 * Plays the real maps and checks that their props are wired up and do not stop a level from being
 * won. The fixture starts the game scene at a chosen level and finds props by their path under the
 * map. MapWin runs one test over a range of levels, killing each step's enemies in turn until the
 * game reports a win, while the two single tests trigger a plate and a switch by hand and look at
 * the cannon and turret behind them.
 */
#include "Links.h"

#include "Src/Scripts/Activables/Activator.h"
#include "Src/Scripts/ActivatorInteractable.h"
#include "Src/Scripts/Cannon.h"
#include "Src/Scripts/CannonBomb.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Turret.h"

#include "Zelmark/Scripts/HVBootstrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Holvane;
using game_test::Links;
using States = Game::States;

namespace {

struct MapProps : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;

    void Start(int level) {
        game = game_test::StartGameScene(h, {.level = level});
        ASSERT_NE(game, nullptr);
    }
    Map* map() const { return game->map(); }
    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    // Null both for a missing object and for a missing component, so one ASSERT_NE covers the two.
    template <class T> T* Prop(const std::string& path) const {
        engine::GameObject* o = map()->GetGameObject()->FindChild(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

struct MapWin : MapProps, ::testing::WithParamInterface<int> {};

// Every step of the maps with props can still be cleared, and the props load clean.
TEST_P(MapWin, TheMapLoadsCleanAndCanBeWon) {
    Start(GetParam());
    EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Error, ""));
    for (const char* tag : {"[Activator]", "[Cannon]", "[Turret]", "[TNT]", "[MovingObject]"})
        EXPECT_FALSE(h.Log().Contains(engine::LogLevel::Warning, tag)) << tag;
    // Playing has not been set yet, so an explosion or a broken crate in this second was set off
    // by the map itself.
    h.StepSeconds(1.0);
    EXPECT_EQ(h.Audio().CountOf("Explosion") + h.Audio().CountOf("CrateBreak"), 0)
        << "nothing goes off at rest";
    game->SetState(States::Playing);
    // Stops as soon as the state leaves Playing, so a loss on the way shows in the final check.
    for (size_t i = 0; i < map()->steps.size() && game->state() == States::Playing; ++i) {
        // Time for the controller to land; an enemy its laser took meanwhile is released before
        // being killed.
        h.StepSeconds(2.2);
        player()->LoseTarget();
        // Runs over a copy, so the step's own list may change as its enemies die.
        for (auto& e : std::vector(map()->steps[i]->enemies))
            if (e) e->Destructible(false, 0, e->GetTransform()->Position());
        h.StepSeconds(1.2);
    }
    EXPECT_EQ(game->state(), States::Win);
}

// Range leaves out its end: levels 1 to 26, that is Map0 to Map25, so a further map needs a higher
// end.
INSTANTIATE_TEST_SUITE_P(EveryLevel, MapWin, ::testing::Range(1, 27));

// Level 12 teaches the cannon.
TEST_F(MapProps, TheCannonLevelsPlateFiresItsCannonAtTheEnemiesOfItsStep) {
    Start(12);
    auto* plate = Prop<Activator>("Steps/Step1/Plate");
    auto* cannon = Prop<Cannon>("Steps/Step1/Cannon");
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(cannon, nullptr);
    ASSERT_EQ(plate->onActivate.Persistent().size(), 1u);
    EXPECT_EQ(plate->onActivate.Persistent()[0].target.Get(), cannon);
    const glm::vec3 aim = cannon->shootTarget->Position();
    const glm::vec3 step = map()->steps[1]->GetTransform()->Position();
    EXPECT_LT(glm::distance(aim, step), 4.0f) << "aimed at its own step";
    game->SetState(States::Playing);
    h.StepSeconds(4.0);
    // Called directly, so nothing has to stand on the plate; 0.4 seconds later five bombs must
    // exist under the map.
    plate->Activate();
    h.StepSeconds(0.4);
    EXPECT_EQ(map()->GetGameObject()->GetComponentsInChildren<CannonBomb>().size(), 5u);
}

// Level 11 teaches the turret.
TEST_F(MapProps, TheTurretLevelsSwitchSeatsTheControlledEnemyInTheTurret) {
    Start(11);
    auto* turret = Prop<Turret>("Steps/Step0/Turret");
    auto* lever = Prop<ActivatorInteractable>("Steps/Step0/Switch");
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(lever, nullptr);
    ASSERT_EQ(lever->onUse.Persistent().size(), 1u);
    game->SetState(States::Playing);
    h.StepSeconds(2.2);
    player()->LoseTarget();
    Enemy* e = map()->steps[0]->enemies[0].Get();
    // The enemy comes under control before it uses the switch.
    player()->SetTarget(e);
    lever->OnInteract(e);
    lever->OnUse(); // the switch animation's event
    // No frame runs after OnUse, so the enemy must be seated within that call.
    EXPECT_TRUE(turret->IsFiring());
    EXPECT_EQ(turret->SeatedEnemy(), e);
}

} // namespace
