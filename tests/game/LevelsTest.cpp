// The levels as content: every step of every map is fair at landing, the controls a step
// needs stay shown, and the maps between them use every prop and every map field.
#include "Links.h"

#include "Src/Packages/Scripts/ExcludeBonus.h"
#include "Src/Scripts/Activables/Activable.h"
#include "Src/Scripts/Activables/Activator.h"
#include "Src/Scripts/Activables/FallingObject.h"
#include "Src/Scripts/Activables/FireEmitter.h"
#include "Src/Scripts/Activables/MovingObject.h"
#include "Src/Scripts/Activables/Trap.h"
#include "Src/Scripts/ActivatorInteractable.h"
#include "Src/Scripts/Cannon.h"
#include "Src/Scripts/Carriable.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Kill.h"
#include "Src/Scripts/LootableWeapon.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Menus/BActions/KeyChip.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/ObstacleSpikeBall.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Rotate.h"
#include "Src/Scripts/SimpleBreak.h"
#include "Src/Scripts/TNT.h"
#include "Src/Scripts/Translate.h"
#include "Src/Scripts/Turret.h"
#include "Src/Scripts/WallBreak.h"
#include "Src/Scripts/Water.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "support/UiPixelBounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Holvane;
using States = Game::States;

namespace {

// The portrait screen the game is designed for.
constexpr float ASPECT = 1248.0f / 2688.0f;
constexpr float WALK_SECONDS = 2.0f;
constexpr float ENEMY_HEIGHT = 1.8f;
// How far an explosive block's blast reaches (its sphere grown fivefold).
constexpr float BLAST_REACH = 2.0f;

int MapCount() {
    int n = 0;
    while (engine::Resources::Exists<engine::Template>("Maps/Map" + std::to_string(n)))
        ++n;
    return n;
}

template <class T> bool Has(engine::GameObject* o) { return !o->GetComponentsInChildren<T>().empty(); }

bool HasNamed(engine::GameObject* o, const std::string& prefix) {
    if (o->Name().rfind(prefix, 0) == 0) return true;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (HasNamed(o->Child(i), prefix)) return true;
    return false;
}

// An enemy that holds a blade (its weapon or loot makes the slash a way to win).
bool Armed(Enemy* e) {
    for (Kill* k : e->GetGameObject()->GetComponentsInChildren<Kill>())
        if (k->GetGameObject()->ActiveInHierarchy()) return true;
    return false;
}

// The controls a step is won with, from what stands on it: the arrows unless every enemy
// waits within an explosive block's blast; the slash for blades, loot and breakables; use for
// switches and things to carry; jump for a ledge.
struct Needs {
    bool arrows = false, jump = false, slash = false, use = false;
};

Needs NeedsOf(Step* step) {
    engine::GameObject* o = step->GetGameObject();
    Needs n;
    n.use = Has<ActivatorInteractable>(o) || Has<Carriable>(o);
    n.jump = HasNamed(o, "Ledge");
    n.slash = Has<LootableWeapon>(o) || Has<TNT>(o) || Has<SimpleBreak>(o) || Has<WallBreak>(o);
    for (auto& e : step->enemies) {
        if (e && Armed(e.Get())) n.slash = true;
        bool inBlast = false;
        // Measured across the floor: a body stands up through the blast whatever the block's height.
        const auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
        for (TNT* t : o->GetComponentsInChildren<TNT>())
            inBlast |= e && glm::distance(flat(t->GetTransform()->Position()),
                                          flat(e->GetTransform()->Position())) <= BLAST_REACH;
        if (!inBlast) n.arrows = true;
    }
    return n;
}

// Runs frames until `done`, for at most `seconds` of game time.
template <class F> bool StepUntil(engine::test::Harness& h, double seconds, F done) {
    for (double t = 0.0; t < seconds && !done(); t += h.Dt())
        h.Step();
    return done();
}

Player* PlayerOf(engine::test::Harness& h) { return h.Find("Player")->GetComponent<Player>(); }

// What a player sees at each landing: every enemy of the step, feet and head, inside the
// controller camera's view of the portrait screen and clear of the screen's buttons, and
// farther from the controller than it reaches with its attack plus two seconds of walking; the
// later steps' enemies out of the laser's reach.
TEST(Levels, AtEveryLandingEveryEnemyIsInViewAndOutOfReachForTwoSeconds) {
    const int count = MapCount();
    ASSERT_GE(count, 24);
    for (int level = 1; level <= count; ++level) {
        engine::test::Harness h;
        Game* game = game_test::StartGameScene(h, {.level = level});
        ASSERT_NE(game, nullptr) << "level " << level;
        game->SetState(States::Playing);
        Player* p = PlayerOf(h);
        Map* map = game->map();
        for (size_t i = 0; i < map->steps.size(); ++i) {
            SCOPED_TRACE("Map" + std::to_string(level - 1) + " step " + std::to_string(i));
            ASSERT_TRUE(StepUntil(h, 3.0, [&] { return !p->Enabled() && map->actualStep() == int(i); }))
                << "the jump starts";
            ASSERT_TRUE(StepUntil(h, 10.0, [&] { return p->Enabled(); })) << "the controller lands";
            const engine::Camera* camera = game_test::Links::Cam()->hvCamera.Get();
            ASSERT_NE(camera, nullptr);
            const glm::mat4 clip = camera->ProjectionMatrix(ASPECT) * camera->ViewMatrix();
            const glm::vec3 controller = p->character->GetTransform()->Position();
            Step* step = map->steps[i].Get();
            ASSERT_FALSE(step->enemies.empty());
            // What the in-level screen lays over the view for fingers: its buttons and key chips.
            std::vector<std::pair<std::string, engine::Rect>> covers;
            engine::GameObject* screen = game->menuGame->GetGameObject();
            for (engine::Button* b : screen->GetComponentsInChildren<engine::Button>(false))
                if (auto* image = b->GetGameObject()->GetComponent<engine::UiImage>())
                    covers.emplace_back(b->GetGameObject()->Name(), test_support::PixelBounds(image));
            for (KeyChip* chip : screen->GetComponentsInChildren<KeyChip>(false))
                if (auto* image = chip->GetGameObject()->GetComponent<engine::UiImage>())
                    covers.emplace_back(chip->GetGameObject()->Name(), test_support::PixelBounds(image));
            for (auto& e : step->enemies) {
                const glm::vec3 at = e->GetTransform()->Position();
                // Feet to head, none of it under a button.
                for (float lift = 0.0f; lift <= ENEMY_HEIGHT; lift += ENEMY_HEIGHT / 6) {
                    const glm::vec3 seen = camera->WorldToScreenPoint(at + glm::vec3(0, lift, 0));
                    for (const auto& [name, r] : covers)
                        EXPECT_FALSE(r.Contains(glm::vec2(seen))) << e->Name() << " is under " << name;
                }
                const auto* agent = e->GetComponent<engine::NavMeshAgent>();
                ASSERT_NE(agent, nullptr);
                EXPECT_GT(glm::distance(at, controller), e->range + WALK_SECONDS * agent->Speed())
                    << e->Name();
                for (float lift : {0.0f, ENEMY_HEIGHT}) {
                    const glm::vec4 c = clip * glm::vec4(at + glm::vec3(0, lift, 0), 1.0f);
                    EXPECT_GT(c.w, 0.0f) << e->Name() << " is behind the camera";
                    EXPECT_LE(std::abs(c.x / c.w), 1.0f) << e->Name() << " is off the side of the screen";
                    EXPECT_LE(std::abs(c.y / c.w), 1.0f) << e->Name() << " is off the top or bottom";
                }
            }
            // The laser takes any enemy it touches: one of a later step must lie beyond its reach,
            // or a sweep here would wake it long before its turn.
            for (size_t later = i + 1; later < map->steps.size(); ++later)
                for (auto& e : map->steps[later]->enemies)
                    EXPECT_GT(glm::distance(e->GetTransform()->Position(), controller), p->Range())
                        << e->Name() << " of step " << later;
            for (auto& e : std::vector(step->enemies))
                if (e) e->Destructible(false, 0, e->GetTransform()->Position());
        }
        EXPECT_TRUE(StepUntil(h, 3.0, [&] { return game->state() == States::Win; })) << "level " << level;
    }
}

TEST(Levels, NoMapHidesAControlThatOneOfItsStepsNeeds) {
    for (int level = 1; level <= MapCount(); ++level) {
        engine::test::Harness h;
        Game* game = game_test::StartGameScene(h, {.level = level});
        ASSERT_NE(game, nullptr) << "level " << level;
        const Map& map = *game->map();
        for (size_t i = 0; i < map.steps.size(); ++i) {
            SCOPED_TRACE("Map" + std::to_string(level - 1) + " step " + std::to_string(i));
            const Needs n = NeedsOf(map.steps[i].Get());
            EXPECT_FALSE(n.arrows && map.hideArrows) << "the arrows";
            EXPECT_FALSE(n.jump && map.hideAction1) << "jump";
            EXPECT_FALSE(n.slash && map.hideAction2) << "slash";
            EXPECT_FALSE(n.use && map.hideAction4) << "use";
        }
    }
}

// Every prop a level can place stands in at least two maps, and every field a map sets
// is used by at least one.
TEST(Levels, EveryPropTemplateAndEveryMapFieldIsUsed) {
    using Probe = std::function<bool(engine::GameObject*)>;
    const std::vector<std::pair<std::string, Probe>> props = {
        {"PressurePlate", Has<Activator>},
        {"MovingPlatform", Has<MovingObject>},
        {"FallingBlock", Has<FallingObject>},
        {"Fire", Has<FireEmitter>},
        {"Trap", Has<Trap>},
        {"BreakableCrate", Has<SimpleBreak>},
        {"BreakableWall", Has<WallBreak>},
        {"Tnt", Has<TNT>},
        {"Turret", Has<Turret>},
        {"Cannon", Has<Cannon>},
        {"SpikeBall", Has<ObstacleSpikeBall>},
        {"Water", Has<Water>},
        {"Spinner", Has<Rotate>},
        {"Slider", Has<Translate>},
        {"PushSwitch", Has<ActivatorInteractable>},
        {"Crate", Has<Carriable>},
    };
    auto calls = [](const Activator* a, const std::string& method) {
        for (const engine::CallList* list : {&a->onActivate, &a->onDeactivate, &a->onAllActivated})
            for (const auto& call : list->Persistent())
                if (call.method == method) return true;
        return false;
    };
    const std::vector<std::pair<std::string, std::function<bool(Map&)>>> fields = {
        {"ActivateStep",
         [&](Map& m) {
             for (Activator* a : m.GetGameObject()->GetComponentsInChildren<Activator>())
                 if (calls(a, "ActivateStep")) return true;
             return false;
         }},
        {"automaticMove",
         [](Map& m) {
             for (Activable* a : m.GetGameObject()->GetComponentsInChildren<Activable>())
                 if (a->automaticMove) return true;
             return false;
         }},
        {"button group",
         [](Map& m) {
             for (Activator* a : m.GetGameObject()->GetComponentsInChildren<Activator>())
                 if (!a->associatedButtons.empty() && !a->onAllActivated.Persistent().empty()) return true;
             return false;
         }},
        {"hideAction1", [](Map& m) { return m.hideAction1; }},
        {"hideAction2", [](Map& m) { return m.hideAction2; }},
        {"hideAction3", [](Map& m) { return m.hideAction3; }},
        {"hideAction4", [](Map& m) { return m.hideAction4; }},
        {"hideArrows", [](Map& m) { return m.hideArrows; }},
        {"ExcludeBonus",
         [](Map& m) {
             const auto* e = m.GetGameObject()->GetComponent<ExcludeBonus>();
             return e && !e->bonuses.empty();
         }},
        {"activeCharacterCTA", [](Map& m) { return m.activeCharacterCTA >= 0; }},
    };
    std::map<std::string, int> mapsWith;
    for (int level = 1; level <= MapCount(); ++level) {
        engine::test::Harness h;
        Game* game = game_test::StartGameScene(h, {.level = level});
        ASSERT_NE(game, nullptr) << "level " << level;
        for (auto& [name, has] : props)
            if (has(game->map()->GetGameObject())) ++mapsWith[name];
        for (auto& [name, used] : fields)
            if (used(*game->map())) ++mapsWith[name];
    }
    engine::test::Harness h;
    for (auto& [name, has] : props) {
        auto prop = engine::Resources::Load<engine::Template>("Props/" + name);
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_TRUE(has(h.Instantiate("Props/" + name))) << name << " carries what the table looks for";
        EXPECT_GE(mapsWith[name], 2) << name;
    }
    for (auto& [name, used] : fields)
        EXPECT_GE(mapsWith[name], 1) << name;
}

} // namespace
