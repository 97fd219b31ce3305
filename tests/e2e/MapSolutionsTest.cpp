// Every authored map, played from the home screen on the virtual clock: its committed
// solution (app/replays/maps, pointer and key events only) wins it, and doing nothing loses
// it in a bounded time. The map list is whatever Maps/MapN the store holds, so a new map
// without a winning solution fails here.
#include "DemoPlayer.h"
#include "InputRecorder.h"
#include "MapRun.h"
#include "ReplayScript.h"

#include "Src/Scripts/Activables/Trap.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Player/Player.h"

#include "Zelmark/Packages/RatePopup/HVRatePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

using Holvane::Game;
using States = Game::States;

namespace {

std::vector<int> Maps() {
    std::vector<int> maps(static_cast<size_t>(MapRun::Count()));
    std::iota(maps.begin(), maps.end(), 0);
    return maps;
}

std::string MapName(const testing::TestParamInfo<int>& info) { return "Map" + std::to_string(info.param); }

// How long a player who does nothing may last on each map: later maps have more ground
// between the enemies and the controller, so the bound grows along the list.
double DoNothingLimit(int map) { return 8.0 + 0.5 * map; }

// A finger's tap in the middle of a shown button, as a player gives it.
void TapButton(MapRun& run, engine::Button* button) {
    ASSERT_NE(button, nullptr);
    const auto corners = engine::RectTransform::Find(button->GetGameObject())->WorldCorners();
    const engine::Vector2 at = engine::Vector2(corners[0] + corners[2]) * 0.5f;
    engine::Input::PointerDown(7, at);
    run.h.Step();
    engine::Input::PointerUp(7, at);
    run.h.Step();
}

// From the home screen into play, as a player does: from level 5 on the rating window may
// stand over Play, so it is closed first.
void TapPlay(MapRun& run) {
    run.h.Step(2);
    Game* game = run.game();
    ASSERT_NE(game, nullptr);
    if (game->ratePopup && game->ratePopup->GetGameObject()->ActiveInHierarchy()) {
        const engine::Transform* close = game->ratePopup->GetTransform()->Find("StarsWindow/Close");
        ASSERT_NE(close, nullptr);
        TapButton(run, close->GetGameObject()->GetComponent<engine::Button>());
    }
    TapButton(run, game->menuHome->bPlay.Get());
    ASSERT_EQ(run.State(), States::Playing);
}

// Play, then the frames of the jump onto the first step, until the controller has landed.
void PlayToFirstLanding(MapRun& run) {
    ASSERT_NO_FATAL_FAILURE(TapPlay(run));
    auto* player = run.h.Find("Player")->GetComponent<Holvane::Player>();
    run.StepUntil(1.0, [&] { return !player->Enabled(); });
    run.StepUntil(5.0, [&] { return player->Enabled(); });
    ASSERT_TRUE(player->Enabled()) << "landed";
}

// Setting up a later step's lesson: the steps before `step` are cleared by ending their
// enemies, and the controller jumps on until it has landed on `step`.
void ClearStepsUntil(MapRun& run, int step) {
    Holvane::Map* map = run.game()->map();
    auto* player = run.h.Find("Player")->GetComponent<Holvane::Player>();
    while (map->actualStep() < step) {
        const int from = map->actualStep();
        for (auto& e : std::vector(map->currentStep()->enemies))
            if (e) e->Destructible(false, 0, e->GetTransform()->Position());
        run.StepUntil(3.0, [&] { return map->actualStep() == from + 1 && !player->Enabled(); });
        run.StepUntil(5.0, [&] { return player->Enabled(); });
        ASSERT_TRUE(player->Enabled()) << "landed on step " << from + 1;
    }
}

bool IsForward(engine::Key key) { return key == engine::Key::W || key == engine::Key::Up; }

class MapSolution : public testing::TestWithParam<int> {};

} // namespace

TEST_P(MapSolution, ItsSolutionPlaysFromHomeToWin) {
    const int map = GetParam();
    MapRun run(map);
    ASSERT_NE(run.game(), nullptr);
    ReplayScript script;
    const std::string file = MapRun::SolutionFile(HOLVANE_SOLUTIONS_DIR, map);
    ASSERT_FALSE(script.Load(file)) << "no solution for Map" << map << " in " << file
                                    << " (build/tools/record_solutions app/replays/maps " << map << ")";
    for (const auto& e : script.Events())
        ASSERT_TRUE(e.kind != ReplayScript::Event::Kind::Screenshot &&
                    e.kind != ReplayScript::Event::Kind::Quit)
            << "a solution is only what a player gives: pointers and keys";
    ASSERT_FALSE(script.Events().empty());
    script.Start();
    run.StepUntil(script.Events().back().t + 20.0, [&] { return run.Ended(); });
    script.Stop();
    const Holvane::Map* played = run.game()->map();
    EXPECT_EQ(run.State(), States::Win)
        << "Map" << map << " ended in state " << static_cast<int>(run.State()) << " at "
        << engine::Time::RealTimeD() << " s on step " << (played ? played->actualStep() : -1)
        << "; the maps or the controllers changed since it was recorded? "
           "build/tools/record_solutions app/replays/maps "
        << map;
}

TEST_P(MapSolution, DoingNothingLosesItInBoundedTime) {
    const int map = GetParam();
    MapRun run(map);
    ASSERT_NO_FATAL_FAILURE(TapPlay(run));
    Game* game = run.game();
    const double started = engine::Time::RealTimeD();
    run.StepUntil(DoNothingLimit(map), [&] { return run.State() != States::Playing; });
    const auto* player = run.h.Find("Player")->GetComponent<Holvane::Player>();
    if (run.State() == States::Playing && player->Target()) {
        // A tutorial step lands with its enemy under the laser: held, it cannot strike, so the
        // map waits for the player's first move.
        EXPECT_EQ(game->map()->actualStep(), 0) << "only a first step waits";
        return;
    }
    EXPECT_EQ(run.State(), States::Lose) << "Map" << map << " still " << static_cast<int>(run.State())
                                         << " after " << DoNothingLimit(map) << " s";
    EXPECT_GT(engine::Time::RealTimeD() - started, 2.0) << "lost before the controller could act";
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapSolution, testing::ValuesIn(Maps()), MapName);

// A switch opens a trap on the way of the enemy farther back: the front enemy, held at landing
// beside the switch, uses it (L) as soon as a player would, or a second later, and the other
// walks into the pit, even one that finds it open already when it gets there.
TEST(MapSolutions, ATrapOnAnEnemysWayTakesItWhenTheSwitchIsUsedInTime) {
    struct Case {
        int map, step;
        double useAfter; // seconds after landing
    };
    for (const Case c : {Case{5, 0, 0.4}, Case{5, 0, 1.1}, Case{16, 0, 0.4}, Case{16, 0, 0.9},
                         Case{22, 0, 0.4}, Case{22, 0, 1.1}, Case{23, 3, 0.4}, Case{23, 3, 0.9}}) {
        SCOPED_TRACE("Map" + std::to_string(c.map) + ", L after " + std::to_string(c.useAfter) + " s");
        MapRun run(c.map);
        ASSERT_NO_FATAL_FAILURE(PlayToFirstLanding(run));
        ASSERT_NO_FATAL_FAILURE(ClearStepsUntil(run, c.step));
        Game* game = run.game();
        auto* player = run.h.Find("Player")->GetComponent<Holvane::Player>();
        Holvane::Step* step = game->map()->currentStep();
        ASSERT_NE(step, nullptr);
        ASSERT_GE(step->enemies.size(), 2u);
        const auto traps = step->GetGameObject()->GetComponentsInChildren<Holvane::Trap>();
        ASSERT_EQ(traps.size(), 1u);
        const glm::vec3 pit = traps[0]->GetTransform()->Position();
        const float half = 0.75f * traps[0]->GetTransform()->LossyScale().x;
        // The one the trap waits for: the farthest back.
        engine::Ref<Holvane::Enemy> far;
        const glm::vec3 origin = step->GetTransform()->Position();
        for (auto& e : step->enemies)
            if (!far || glm::distance(e->GetTransform()->Position(), origin) >
                            glm::distance(far->GetTransform()->Position(), origin))
                far = e;
        glm::vec3 last = far->GetTransform()->Position();
        ASSERT_GT(glm::distance(glm::vec2(last.x, last.z), glm::vec2(pit.x, pit.z)), 2.0f * half)
            << "it starts behind the trap, not on it";
        const auto track = [&] {
            if (far) last = far->GetTransform()->Position();
        };
        for (double t = 0.0; t < c.useAfter; t += run.h.Dt()) {
            run.h.Step();
            track();
        }
        ASSERT_EQ(player->Target(), step->enemies[0].Get()) << "the front enemy is held from landing";
        engine::Input::KeyDown(engine::Key::L);
        run.h.Step();
        engine::Input::KeyUp(engine::Key::L);
        for (double t = 0.0; t < 3.0 && far; t += run.h.Dt()) {
            run.h.Step();
            track();
        }
        EXPECT_FALSE(far) << "still up at (" << last.x << ", " << last.y << ", " << last.z << ")";
        EXPECT_LT(std::abs(last.x - pit.x), half + 0.3f) << "it went down the pit";
        EXPECT_LT(std::abs(last.z - pit.z), half + 0.3f) << "it went down the pit";
        EXPECT_EQ(run.State(), States::Playing);
        EXPECT_TRUE(step->enemies[0]) << "the held one stays up";
    }
}

// The held swordsman's slash takes what stands in front of it, from the floor up: an explosive
// block it is walked up to (on a stand, or on the floor of level 26) goes off and the blast
// takes the step's enemies; level 3's neighbour, slashed as it walks past, falls. Either way
// every enemy of the step but the held one is gone and the level goes on.
TEST(MapSolutions, TheHeldSwordsmansSlashTakesWhatStandsInFrontOfIt) {
    struct Press {
        double at; // seconds after landing
        engine::Key key;
        bool down;
    };
    struct Case {
        int map;
        std::vector<Press> presses;
    };
    using engine::Key;
    const std::vector<Case> cases = {
        {9, {{0.4, Key::A, true}, {0.55, Key::A, false}, {0.7, Key::J, true}, {0.8, Key::J, false}}},
        {17,
         {{0.4, Key::A, true},
          {0.6, Key::A, false},
          {0.6, Key::S, true},
          {0.85, Key::S, false},
          {1.0, Key::J, true},
          {1.1, Key::J, false}}},
        {25, {{0.4, Key::J, true}, {0.5, Key::J, false}}},
        // The neighbour passes the swordsman's left from behind, in reach for about two thirds
        // of a second: early in it, in its middle and late.
        {2, {{0.6, Key::J, true}, {0.7, Key::J, false}}},
        {2, {{0.85, Key::J, true}, {0.95, Key::J, false}}},
        {2, {{1.1, Key::J, true}, {1.2, Key::J, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Map" + std::to_string(c.map) + ", keys from " + std::to_string(c.presses.front().at) +
                     " s");
        MapRun run(c.map);
        ASSERT_NO_FATAL_FAILURE(PlayToFirstLanding(run));
        Holvane::Map* map = run.game()->map();
        ASSERT_EQ(map->actualStep(), 0);
        auto* player = run.h.Find("Player")->GetComponent<Holvane::Player>();
        std::vector<engine::Ref<Holvane::Enemy>> others;
        double t = 0.0;
        for (const Press& p : c.presses) {
            for (; t < p.at; t += run.h.Dt())
                run.h.Step();
            if (others.empty()) {
                for (auto& e : map->currentStep()->enemies)
                    if (e.Get() != player->Target()) others.push_back(e);
                ASSERT_EQ(others.size(), map->currentStep()->enemies.size() - 1) << "the swordsman is held";
            }
            if (p.down)
                engine::Input::KeyDown(p.key);
            else
                engine::Input::KeyUp(p.key);
        }
        run.StepUntil(3.0, [&] {
            return run.Ended() || std::none_of(others.begin(), others.end(), [](auto& e) { return bool(e); });
        });
        EXPECT_NE(run.State(), States::Lose);
        for (auto& e : others)
            EXPECT_FALSE(e) << "the slash missed one";
    }
}

// The swipe reminder tells how to take an enemy; while the landing laser holds one it stays
// away, however long the player waits.
TEST(MapSolutions, TheSwipeReminderStaysAwayWhileAnEnemyIsHeld) {
    MapRun run(3);
    ASSERT_NO_FATAL_FAILURE(PlayToFirstLanding(run));
    auto* player = run.h.Find("Player")->GetComponent<Holvane::Player>();
    Holvane::MenuGame* screen = run.game()->menuGame.Get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->tutorialInfinite);
    run.StepUntil(5.0, [&] { return run.Ended() || screen->tutorialInfinite->ActiveSelf(); });
    EXPECT_EQ(run.State(), States::Playing);
    ASSERT_NE(player->Target(), nullptr) << "the enemy is held from landing";
    EXPECT_FALSE(screen->tutorialInfinite->ActiveSelf());
}

// The turret's lesson: the enemy held at landing beside the switch uses it (L) and is seated at
// the gun, whose stream of bullets, across the way the others come, takes them before they
// reach the controller, pressed at once or a second and a half later.
TEST(MapSolutions, TheTurretsStreamTakesTheEnemiesThatCrossIt) {
    for (const double useAfter : {0.4, 1.5}) {
        SCOPED_TRACE("L after " + std::to_string(useAfter) + " s");
        MapRun run(10);
        ASSERT_NO_FATAL_FAILURE(PlayToFirstLanding(run));
        Holvane::Step* step = run.game()->map()->currentStep();
        ASSERT_NE(step, nullptr);
        ASSERT_EQ(step->enemies.size(), 3u);
        std::vector<engine::Ref<Holvane::Enemy>> others(step->enemies.begin() + 1, step->enemies.end());
        run.StepUntil(useAfter, [] { return false; });
        engine::Input::KeyDown(engine::Key::L);
        run.h.Step();
        engine::Input::KeyUp(engine::Key::L);
        run.StepUntil(6.0, [&] {
            return run.Ended() || std::none_of(others.begin(), others.end(), [](auto& e) { return bool(e); });
        });
        EXPECT_NE(run.State(), States::Lose);
        for (auto& e : others)
            EXPECT_FALSE(e) << "one walked through the stream";
    }
}

// Level 9's second step: its switch (L) lights the fire on the fist's way and opens the trap in
// front of the held swordsman, which then walks down (S) into the pit. (The first step is
// cleared by hand: it is the fire lesson of the solution test.)
TEST(MapSolutions, OneSwitchLightsTheFireAndOpensThePitInFrontOfTheHeldEnemy) {
    MapRun run(8);
    ASSERT_NO_FATAL_FAILURE(PlayToFirstLanding(run));
    ASSERT_NO_FATAL_FAILURE(ClearStepsUntil(run, 1));
    Holvane::Map* map = run.game()->map();
    auto* player = run.h.Find("Player")->GetComponent<Holvane::Player>();
    std::vector<engine::Ref<Holvane::Enemy>> enemies = map->currentStep()->enemies;
    ASSERT_EQ(enemies.size(), 2u);
    run.StepUntil(0.5, [] { return false; });
    ASSERT_EQ(player->Target(), enemies[0].Get()) << "the swordsman is held from landing";
    const auto press = [&](engine::Key key, double seconds) {
        engine::Input::KeyDown(key);
        run.StepUntil(seconds, [] { return false; });
        engine::Input::KeyUp(key);
    };
    press(engine::Key::L, 0.1);
    run.StepUntil(0.3, [] { return false; });
    press(engine::Key::S, 0.8);
    run.StepUntil(4.0, [&] { return run.Ended(); });
    EXPECT_EQ(run.State(), States::Win);
    EXPECT_FALSE(enemies[0]) << "the swordsman went down the pit";
    EXPECT_FALSE(enemies[1]) << "the fist walked into the lit fire";
}

TEST(MapSolutions, TheFirstLevelIsWonByHoldingForwardOnly) {
    ReplayScript script;
    ASSERT_FALSE(script.Load(MapRun::SolutionFile(HOLVANE_SOLUTIONS_DIR, 0)));
    using Kind = ReplayScript::Event::Kind;
    int taps = 0, holds = 0, releases = 0;
    double playFrom = -1.0;
    for (const auto& e : script.Events()) {
        switch (e.kind) {
        case Kind::PointerDown:
            ++taps;
            EXPECT_LT(playFrom, 0.0) << "no pan or tap once the level plays, at " << e.t;
            break;
        case Kind::KeyDown:
            EXPECT_TRUE(IsForward(e.key)) << ReplayScript::KeyName(e.key);
            ++holds;
            playFrom = e.t;
            break;
        case Kind::KeyUp:
            EXPECT_TRUE(IsForward(e.key)) << ReplayScript::KeyName(e.key);
            ++releases;
            break;
        default:
            break;
        }
    }
    EXPECT_EQ(taps, 1) << "Play, and nothing else on the screen";
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(releases, 1);
}

TEST(MapSolutions, ARecordingIsWrittenInReferencePixelsAndReadsBackAsItCame) {
    engine::test::Harness h;
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1248, 2688}, Case{624, 1344}, Case{720, 720}}) {
        engine::Screen::SetSize(c.width, c.height);
        InputRecorder recorder;
        recorder.Start();
        const float sx = c.width / 1248.0f, sy = c.height / 2688.0f;
        engine::Input::PointerDown(0, {624 * sx, 1613 * sy});
        engine::Input::PointerMove(0, {700 * sx, 1600 * sy});
        h.Step();
        const double upAt = engine::Time::RealTimeD();
        engine::Input::PointerUp(0, {700 * sx, 1600 * sy});
        engine::Input::KeyDown(engine::Key::Space);
        engine::Input::KeyDown(engine::Key::F9); // no script can name it: left out
        h.Step();
        engine::Input::KeyUp(engine::Key::Space);
        recorder.Stop();
        engine::Input::KeyDown(engine::Key::J); // after the stop: not recorded
        ReplayScript script;
        ASSERT_FALSE(script.Parse(recorder.Script())) << engine::Dump(recorder.Script());
        ASSERT_EQ(script.Events().size(), 5u) << engine::Dump(recorder.Script());
        const auto& e = script.Events();
        EXPECT_FLOAT_EQ(e[0].x, 624.0f);
        EXPECT_FLOAT_EQ(e[0].y, 1613.0f);
        EXPECT_FLOAT_EQ(e[1].x, 700.0f);
        EXPECT_EQ(e[3].key, engine::Key::Space);
        EXPECT_EQ(e[4].kind, ReplayScript::Event::Kind::KeyUp);
        EXPECT_LT(e[0].t, e[2].t) << "the up came a frame later";
        EXPECT_LE(e[2].t, upAt) << "a replay feeds it in the frame it came";
        EXPECT_GT(e[2].t, upAt - h.Dt());
    }
    engine::Screen::SetSize(1248, 2688);
    for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        const std::string name = ReplayScript::KeyName(key);
        if (!name.empty()) {
            EXPECT_EQ(ReplayScript::KeyFromName(name), key) << name;
        }
    }
}

TEST(MapSolutions, RecordWritesTheFileOrSaysWhyNot) {
    InputRecorder recorder;
    EXPECT_TRUE(recorder.Save("/nonexistent/dir/solution.json"));
    const std::string file = testing::TempDir() + "/empty-recording.json";
    ASSERT_FALSE(recorder.Save(file));
    ReplayScript script;
    EXPECT_FALSE(script.Load(file));
    EXPECT_TRUE(script.Events().empty());
}

// The demo gives up, on whichever clock runs out first, when it cannot reach the end of a
// level; the app then exits with a failure.
TEST(DemoGivesUp, WhenThereIsNoGameOrNoPlayButtonOnEitherClock) {
    struct Case {
        const char* name;
        bool withGame;
        bool paused; // the run's clock stands still; only the wall clock moves
    };
    for (const Case c :
         {Case{"no game, run clock", false, false}, Case{"no game, wall clock", false, true},
          Case{"no Play button, run clock", true, false}, Case{"no Play button, wall clock", true, true}}) {
        SCOPED_TRACE(c.name);
        std::optional<MapRun> run;
        std::optional<engine::test::Harness> bare;
        if (c.withGame) {
            run.emplace(0);
            run->h.Step(2);
            run->game()->menuHome->bPlay->GetGameObject()->SetActive(false);
        } else {
            bare.emplace();
        }
        engine::test::Harness& h = run ? run->h : *bare;
        double wall = 0.0;
        DemoPlayer demo(
            {.homeWait = 0.5, .endWait = 0.5, .giveUpAfter = 5.0, .quitAtEnd = true, .wallClock = [&] {
                 return wall;
             }});
        demo.Start();
        if (c.paused) h.Pause();
        for (int frame = 0; frame < 600 && demo.Outcome().empty(); ++frame) {
            if (c.paused) wall += h.Dt();
            h.Step();
        }
        demo.Stop();
        if (c.paused) h.Resume();
        EXPECT_EQ(demo.Outcome(), "unfinished");
        EXPECT_TRUE(engine::Runtime::QuitRequested());
        EXPECT_TRUE(h.Log().Contains("[Demo] gave up")) << "the log says why";
    }
}

TEST(DemoGivesUp, TheAppExitsWithAFailureWhenTheDemoFindsNoGame) {
    const std::string command = std::string(HOLVANE_GAME_BINARY) +
                                " --headless --demo --fixed-dt 0.1 --scene Scenes/Nothing --log-level none"
                                " --data-dir " +
                                testing::TempDir() + "/demo-no-game > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

// A map whose enemies sit where no distance is a number (1e30 and beyond) must not trip the
// demo: it leaves them be and plays on with any it can reach.
TEST(DemoSkipsTargets, AtDistancesThatAreNotFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        glm::vec3 at;
        bool keepOne; // one enemy stays where it was
    };
    for (const Case c :
         {Case{"1e30", {1e30f, 0, 1e30f}, false}, Case{"infinity", {inf, 0, 0}, false},
          Case{"not a number", {nan, nan, nan}, false}, Case{"1e30 beside one", {1e30f, 0, 0}, true}}) {
        SCOPED_TRACE(c.name);
        MapRun run(3);
        DemoPlayer demo(
            {.homeWait = 0.3, .endWait = 0.5, .giveUpAfter = 60, .quitAtEnd = false, .wallClock = {}});
        demo.Start();
        auto* player = run.h.Find("Player")->GetComponent<Holvane::Player>();
        run.StepUntil(10.0, [&] { return run.State() == States::Playing && player->Enabled(); });
        ASSERT_EQ(run.State(), States::Playing);
        auto& enemies = run.game()->map()->currentStep()->enemies;
        ASSERT_FALSE(enemies.empty());
        engine::GameObject* kept = nullptr;
        for (auto& enemy : enemies) {
            if (c.keepOne && !kept) {
                kept = enemy->GetGameObject();
                continue;
            }
            enemy->GetTransform()->SetPosition(c.at);
        }
        run.StepUntil(3.0, [&] { return run.State() != States::Playing; });
        demo.Stop();
        if (c.keepOne) {
            EXPECT_TRUE(player->Target() == nullptr || player->Target()->GetGameObject() == kept)
                << "only the reachable one is taken";
        }
        EXPECT_NE(demo.Outcome(), "unfinished");
    }
}
