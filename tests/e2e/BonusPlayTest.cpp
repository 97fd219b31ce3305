// Each bonus power played on a real map through real input: the bonus is switched on as a won
// offer leaves it, a finger pans the laser onto an enemy, and the extra button (its key, E) or
// the meteor button (a finger on its cap) fires it; the virtual clock then shows who dies.
#include "game/Links.h"

#include "Src/Packages/Scripts/BonusModule.h"
#include "Src/Packages/UIBonus/BMReward.h"
#include "Src/Scripts/AllyIA.h"
#include "Src/Scripts/Bonuses/LaserLink.h"
#include "Src/Scripts/Bonuses/MeteorBehaviour.h"
#include "Src/Scripts/Bonuses/SpikeBallBehaviour.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Kill.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Menus/BActions/BAction5.h"
#include "Src/Scripts/Menus/MenuGamepad.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/UiPixelBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

using namespace Holvane;
using States = Game::States;

namespace {

constexpr int FINGER = 0;

struct BonusPlay : ::testing::Test {
    engine::test::Harness h;
    engine::RecordingAdMediationService mediation;
    // The map's enemies by "Step/Enemy" name, taken when play starts.
    std::map<std::string, engine::Ref<Enemy>> enemies;

    void SetUp() override { engine::Screen::SetSize(1248, 2688); }

    // The saved level's map with the controller of `gamepadLevel`, the bonus of `key` won for
    // two rounds as a won offer leaves it, and play started from the home screen's Play button;
    // back once the controller has landed on the first step.
    void Play(int level, const char* key, int gamepadLevel = 1) {
        Load(level, gamepadLevel);
        BonusModule::UnlockBonus(key, 2);
        ASSERT_TRUE(BonusModule::IsBonusActive(key));
        Begin();
    }
    void Load(int level, int gamepadLevel) {
        ASSERT_NE(game_test::StartGameScene(h, {.level = level, .gamepadLevel = gamepadLevel}), nullptr);
    }
    // From Home to the landing on the map's first step.
    void Begin() {
        // The offer still stands in for Play from the second level on; its No thanks starts the
        // level too, and the module switches the won bonus on all the same.
        auto* offer = dynamic_cast<BMReward*>(game().menuHome->bonusMenu.Get());
        if (offer && offer->GetGameObject()->ActiveInHierarchy())
            offer->bNoThanks->Press();
        else
            game().menuHome->bPlay->Press();
        for (int i = 0; i < 60 && game().state() != States::Playing; ++i)
            h.Step();
        ASSERT_EQ(game().state(), States::Playing);
        for (int i = 0; i < 300 && !player().Enabled(); ++i)
            h.Step();
        ASSERT_TRUE(player().Enabled()) << "the controller landed";
        enemies.clear();
        for (const auto& step : game().map()->steps)
            for (const auto& enemy : step->enemies)
                if (enemy)
                    enemies[step->GetGameObject()->Name() + "/" + enemy->GetGameObject()->Name()] = enemy;
    }
    // A finger down and up on the middle of a screen button.
    void Press(const engine::Button& button) {
        const engine::Rect r =
            test_support::PixelBounds(button.GetGameObject()->GetComponent<engine::UiImage>());
        const glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::PointerDown(FINGER, centre);
        h.Step();
        engine::Input::PointerUp(FINGER, centre);
        h.Step();
    }
    Game& game() { return *h.Find("Game")->GetComponent<Game>(); }
    Player& player() { return *h.Find("Player")->GetComponent<Player>(); }
    Character& pad() { return *player().character; }
    Enemy* Named(const std::string& name) { return enemies.at(name).Get(); }
    bool Alive(const std::string& name) { return enemies.at(name).Get() != nullptr; }
    std::vector<std::string> Dead() {
        std::vector<std::string> dead;
        for (const auto& [name, enemy] : enemies)
            if (!enemy) dead.push_back(name);
        return dead;
    }

    // A finger pans the laser onto `enemy` (its head) and lifts once the laser holds it.
    void TakeByPanning(Enemy* enemy) {
        ASSERT_NE(enemy, nullptr);
        glm::vec2 at{624, 1600};
        engine::Input::PointerDown(FINGER, at);
        h.Step();
        for (int i = 0; i < 240 && player().Target() != enemy; ++i) {
            const engine::Transform* beam = player().AimLine()->GetTransform();
            const glm::vec3 want = glm::normalize(enemy->lookPoint->Position() - beam->Position());
            const glm::vec3 have = glm::normalize(beam->Forward());
            float yaw = glm::degrees(std::atan2(want.x, want.z) - std::atan2(have.x, have.z));
            yaw = std::remainder(yaw, 360.0f);
            const float pitch = glm::degrees(std::asin(-want.y) - std::asin(-have.y));
            // A tenth of a degree per pixel on a screen of the reference height.
            at +=
                glm::vec2(std::clamp(yaw * 10.0f, -40.0f, 40.0f), std::clamp(-pitch * 10.0f, -40.0f, 40.0f));
            engine::Input::PointerMove(FINGER, at);
            h.Step();
        }
        engine::Input::PointerUp(FINGER, at);
        h.Step();
        ASSERT_EQ(player().Target(), enemy) << "the laser holds " << enemy->GetGameObject()->Name();
    }
    // Steers the held `host` into `target` with the arrow keys, until the target is gone or
    // three seconds have passed. A held enemy faces the controller, so each arrow moves it off
    // the straight line; two arrows taken in turn keep it on course.
    void RollInto(Enemy* rolling, Enemy* target) {
        engine::Ref<Enemy> host(rolling), aim(target);
        struct Way {
            engine::Key key;
            glm::vec3 local;
        };
        const Way ways[] = {{engine::Key::W, {0, 0, -1}},
                            {engine::Key::S, {0, 0, 1}},
                            {engine::Key::A, {1, 0, 0}},
                            {engine::Key::D, {-1, 0, 0}}};
        const Way* held = nullptr;
        for (int i = 0; i < 180 && aim && host; ++i) {
            if (i % 6 == 0) {
                glm::vec3 to = aim->GetTransform()->Position() - host->GetTransform()->Position();
                to.y = 0.0f;
                std::vector<std::pair<float, const Way*>> scored;
                for (const Way& w : ways)
                    scored.emplace_back(glm::dot(host->GetTransform()->TransformDirection(w.local), to), &w);
                std::sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
                const bool both = scored[1].first > 0.5f * scored[0].first;
                const Way* next = both && (i / 6) % 2 ? scored[1].second : scored[0].second;
                if (next != held) {
                    if (held) engine::Input::KeyUp(held->key);
                    engine::Input::KeyDown(next->key);
                    held = next;
                }
            }
            h.Step();
        }
        if (held) engine::Input::KeyUp(held->key);
        h.Step();
    }
    // Turns the laser away from everything, so it lets go.
    void PanAway() {
        glm::vec2 at{624, 1600};
        engine::Input::PointerDown(FINGER, at);
        h.Step();
        for (int i = 0; i < 12; ++i) {
            at.y -= 40.0f; // aim up into the sky
            engine::Input::PointerMove(FINGER, at);
            h.Step();
        }
        engine::Input::PointerUp(FINGER, at);
        h.Step();
        ASSERT_EQ(player().Target(), nullptr);
    }
    void Key(engine::Key key, double hold = 0.0) {
        engine::Input::KeyDown(key);
        h.Step();
        if (hold > 0.0) h.StepSeconds(hold);
        engine::Input::KeyUp(key);
        h.Step();
    }
    // A finger on a button's cap, seen through the controller's camera.
    void Tap(engine::GameObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->ActiveInHierarchy());
        engine::Camera* eye = pad().GetComponentInChildren<engine::Camera>();
        const glm::vec3 p = eye->WorldToScreenPoint(button->GetTransform()->Position());
        engine::Input::PointerDown(FINGER + 1, {p.x, p.y});
        h.Step();
        engine::Input::PointerUp(FINGER + 1, {p.x, p.y});
        h.Step();
    }
    int MapChildren(const std::string& name) {
        int n = 0;
        engine::Transform* map = game().map()->GetTransform();
        for (size_t i = 0; i < map->ChildCount(); ++i)
            n += map->Child(i)->Name() == name;
        return n;
    }
};

} // namespace

TEST_F(BonusPlay, TheBlackHoleSwallowsTheTakenEnemyAndSparesTheNextStep) {
    Play(2, "BLACK_HOLE");
    ASSERT_TRUE(pad().ActionExtra->ActiveInHierarchy()) << "the extra button is shown";
    TakeByPanning(Named("Step0/Enemy0"));
    Key(engine::Key::E);
    EXPECT_EQ(MapChildren("BlackHole"), 1);
    Key(engine::Key::E);
    EXPECT_EQ(MapChildren("BlackHole"), 1) << "one hole per controlled enemy";
    h.StepSeconds(2.0);
    EXPECT_FALSE(Alive("Step0/Enemy0"));
    EXPECT_TRUE(Alive("Step1/Enemy0"));
    EXPECT_FALSE(h.Log().Contains("[Physics]")) << "nothing is left of a swallowed enemy to fall";
    h.StepSeconds(3.5);
    EXPECT_EQ(MapChildren("BlackHole"), 0) << "the hole is gone 5.2 seconds after it opened";
}

// The extra button wears its key on a chip, as the power buttons do: the chip shows with the
// button, stands over its cap on screen (PowerButtonsTest places it on every controller), and
// both the key and a finger on the cap fire the bonus.
TEST_F(BonusPlay, TheExtraButtonShowsItsKeyOnAChipOverItsCapAndTakesTheKeyAndAFinger) {
    Load(2, 2); // the controller that also carries power buttons around the extra one
    Begin();
    engine::GameObject* chip = pad().ActionExtra->FindChild("KeyChip/Chip");
    ASSERT_NE(chip, nullptr);
    EXPECT_FALSE(chip->ActiveInHierarchy()) << "no bonus, no extra button, no chip";
    engine::Runtime::Reset();

    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "key");
        Play(2, "BLACK_HOLE", 2);
        engine::GameObject* cap = pad().ButtonActionExtra.Get();
        chip = pad().ActionExtra->FindChild("KeyChip/Chip");
        ASSERT_TRUE(chip && chip->ActiveInHierarchy());
        EXPECT_EQ(chip->FindChild("Key")->GetComponent<engine::Text>()->GetText(), "E");
        engine::Camera* eye = pad().GetComponentInChildren<engine::Camera>();
        const glm::vec3 at = eye->WorldToScreenPoint(chip->GetTransform()->Position());
        const glm::vec3 own = eye->WorldToScreenPoint(cap->GetTransform()->Position());
        EXPECT_GT(at.z, 0.0f) << "in front of the camera";
        EXPECT_GT(at.y, own.y) << "over its cap";
        TakeByPanning(Named("Step0/Enemy0"));
        if (finger)
            Tap(cap);
        else
            Key(engine::Key::E);
        EXPECT_EQ(MapChildren("BlackHole"), 1);
        enemies.clear();
        engine::Runtime::Reset();
    }
}

TEST_F(BonusPlay, LightningStrikesTheTakenEnemyAndThoseWithinTenUnits) {
    Play(5, "LIGHTNING");
    TakeByPanning(Named("Step0/Enemy0"));
    Key(engine::Key::E);
    h.StepSeconds(0.15);
    EXPECT_TRUE(Dead().empty()) << "the strike comes a quarter of a second after the press";
    h.StepSeconds(0.2);
    // Its neighbour goes with it; the next step lies far beyond reach.
    EXPECT_EQ(Dead(), (std::vector<std::string>{"Step0/Enemy0", "Step0/Enemy1"}));
    EXPECT_GE(h.Audio().CountOf("Thunder"), 1);
}

TEST_F(BonusPlay, MeteorsFallOnTheTakenEnemyAndEachExplodesOnce) {
    struct Case {
        const char* name;
        int gamepadLevel;
        bool button; // the meteor button, else the extra button's key
    };
    for (const Case c : {Case{"bonus", 1, false}, Case{"meteor button", 2, true}}) {
        SCOPED_TRACE(c.name);
        Play(2, c.button ? "LASER_LINK" : "METEOR", c.gamepadLevel);
        if (c.button) {
            // The link would take the whole map along; the meteor button needs no bonus.
            BonusModule::UnlockBonus("LASER_LINK", 0);
            for (Bonus* b : BonusModule::GetInactiveBonuses())
                b->Deactivate();
        }
        TakeByPanning(Named("Step0/Enemy0"));
        if (c.button) {
            auto* button = pad().GetComponentInChildren<BAction5>();
            ASSERT_NE(button, nullptr);
            Tap(button->GetGameObject());
        } else {
            Key(engine::Key::E);
        }
        const std::vector<MeteorBehaviour*> meteors =
            game().map()->GetComponentsInChildren<MeteorBehaviour>();
        ASSERT_EQ(meteors.size(), 5u);
        std::vector<engine::Ref<MeteorBehaviour>> falling(meteors.begin(), meteors.end());
        std::vector<engine::Ref<engine::GameObject>> explosions;
        int exploded = 0;
        // The farthest the player's camera strays from its place while the meteors land.
        Cam* cam = nullptr;
        for (engine::GameObject* root : engine::Runtime::ActiveScene().Roots())
            if (!cam) cam = root->GetComponentInChildren<Cam>();
        ASSERT_TRUE(cam && cam->hvCamera);
        const glm::vec3 base = cam->BasePos();
        float strayed = 0.0f;
        for (int i = 0; i < 240; ++i) {
            h.Step();
            if (cam->hvCamera)
                strayed =
                    std::max(strayed, glm::distance(cam->hvCamera->GetTransform()->LocalPosition(), base));
            for (engine::Ref<MeteorBehaviour>& m : falling)
                if (m && m->HasExploded()) {
                    ++exploded;
                    m = {};
                }
            engine::Transform* map = game().map()->GetTransform();
            for (size_t k = 0; k < map->ChildCount(); ++k) {
                engine::GameObject* o = map->Child(k)->GetGameObject();
                if (o->Name() == "MeteorExplosion" &&
                    std::find(explosions.begin(), explosions.end(), engine::Ref<engine::GameObject>(o)) ==
                        explosions.end())
                    explosions.emplace_back(o);
            }
        }
        // Those that miss the step fall on into the void.
        EXPECT_GE(exploded, 2);
        EXPECT_EQ(explosions.size(), static_cast<size_t>(exploded)) << "one explosion per meteor that landed";
        EXPECT_FALSE(Alive("Step0/Enemy0")) << "the first meteor falls straight on it";
        EXPECT_GT(strayed, 0.05f) << "each landing shakes the camera";
        EXPECT_LE(strayed, 0.2f + 1e-3f) << "a light shake";
        EXPECT_TRUE(Alive("Step1/Enemy0"));
        enemies.clear();
        engine::Runtime::Reset();
    }
}

TEST_F(BonusPlay, TheLaserLinkTakesEveryEnemyWithinThirtyUnitsAndRepeatsTheCommands) {
    Play(5, "LASER_LINK");
    EXPECT_FALSE(pad().ActionExtra->ActiveInHierarchy()) << "the link needs no button";
    TakeByPanning(Named("Step0/Enemy0"));
    // The next step's enemies stand within thirty units too.
    for (const char* name : {"Step0/Enemy0", "Step0/Enemy1", "Step1/Enemy0", "Step1/Enemy1"})
        EXPECT_TRUE(Named(name)->IsControlled()) << name;
    EXPECT_EQ(MapChildren("LinkLine"), 4) << "one line each, the held enemy's own included";
    const glm::vec3 before = Named("Step1/Enemy0")->GetTransform()->Position();
    const glm::vec3 pad = player().character->GetTransform()->Position();
    Key(engine::Key::W, 0.3);
    const glm::vec3 moved = Named("Step1/Enemy0")->GetTransform()->Position() - before;
    glm::vec3 away = before - pad;
    away.y = 0.0f;
    EXPECT_GT(glm::dot(moved, glm::normalize(away)), 0.5f) << "a linked enemy of the next step walks too";
    PanAway();
    h.Step();
    for (const char* name : {"Step0/Enemy0", "Step0/Enemy1", "Step1/Enemy0", "Step1/Enemy1"})
        if (Alive(name)) {
            EXPECT_FALSE(Named(name)->IsControlled()) << name;
        }
    EXPECT_EQ(MapChildren("LinkLine"), 0);
}

TEST_F(BonusPlay, TheSpikeBallRollsIntoAnEnemyAndItsHostDiesTwoSecondsAfterRelease) {
    Play(5, "SPIKE_BALL"); // the first step is clear between its two enemies
    // The other one stands frozen, so its blow cannot end the level while the ball rolls to it.
    Named("Step0/Enemy1")->PauseEnemy();
    Enemy* host = Named("Step0/Enemy0");
    TakeByPanning(host);
    Key(engine::Key::E);
    SpikeBallBehaviour* ball = host->GetComponentInChildren<SpikeBallBehaviour>();
    ASSERT_NE(ball, nullptr);
    Key(engine::Key::E);
    EXPECT_EQ(host->GetComponentsInChildren<SpikeBallBehaviour>().size(), 1u) << "one ball per enemy";
    RollInto(host, Named("Step0/Enemy1"));
    EXPECT_FALSE(Alive("Step0/Enemy1"));
    EXPECT_TRUE(Alive("Step0/Enemy0")) << "the ball never harms its host";
    PanAway();
    h.StepSeconds(1.8);
    EXPECT_TRUE(Alive("Step0/Enemy0"));
    h.StepSeconds(0.4);
    EXPECT_FALSE(Alive("Step0/Enemy0")) << "two seconds idle and uncontrolled";
    EXPECT_TRUE(Alive("Step1/Enemy0"));
}

// An ally made on the first step outlives the level that is then lost; the retried map is built
// in the same place while the old one goes, and the ally standing there must not kill the new
// map's first enemy before play, which would leave the first step cleared by nobody.
TEST_F(BonusPlay, AnAllyLeftOnALostMapSparesTheEnemiesOfTheRetriedMap) {
    Load(2, 1);
    Press(*game().menuGamepad->_controllerButtonsTest[1]); // the free try of the ally controller
    ASSERT_EQ(pad().GetGameObject()->Name(), "Special2");
    Begin();
    const glm::vec3 spot = Named("Step0/Enemy0")->GetTransform()->Position();
    TakeByPanning(Named("Step0/Enemy0"));
    Tap(pad().GetGameObject()->FindChild("Body/Buttons/Power3/Touch"));
    ASSERT_FALSE(Alive("Step0/Enemy0")) << "it turned into an ally";
    ASSERT_EQ(game().map()->actualStep(), 1);
    for (int i = 0; i < 1500 && game().state() == States::Playing; ++i)
        h.Step();
    ASSERT_EQ(game().state(), States::Lose) << "the second step's enemy reached the controller";

    // The ally has walked back to the spot where the retried map puts its first enemy.
    const std::vector<AllyIA*> allies = game().map()->GetComponentsInChildren<AllyIA>();
    ASSERT_EQ(allies.size(), 1u);
    ASSERT_TRUE(allies[0]->GetComponent<engine::NavMeshAgent>()->Warp(spot));
    // Most frames at 60 a second run a physics step (50 a second); the tap's release, a frame
    // after its press, lands on one of them.
    const double frame = 1.0 / 60.0;
    while (engine::Time::FixedTime() + engine::Time::FixedDeltaTime() >
           engine::Time::GameTimeD() + 2 * frame + 1e-9)
        h.Step();
    Press(*game().menuLose->bRetry);
    for (int i = 0; i < 60 && game().state() != States::Home; ++i)
        h.Step();
    ASSERT_EQ(game().state(), States::Home);
    h.StepSeconds(1.0);
    Begin();
    EXPECT_EQ(game().map()->actualStep(), 0);
    EXPECT_TRUE(enemies.contains("Step0/Enemy0") && Alive("Step0/Enemy0"))
        << "the retried map's first enemy waits on its step";
}
