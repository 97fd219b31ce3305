// The game played from the outside: the scripted player, timed input replays and the run
// report, over the real game scene and kit.
#include "game/Links.h"

#include "DemoPlayer.h"
#include "GameReport.h"
#include "ReplayScript.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuUnlock.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/services/ads/RecordingAdMediationService.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace Holvane;
using States = Game::States;

namespace {

// The game scene at a saved level; no advertisement is ever ready.
struct GameRun {
    // Declared before the mediation service, so the harness is built first and destroyed last; the
    // scene starts only in the constructor body, when both exist.
    engine::test::Harness h;
    engine::RecordingAdMediationService mediation;

    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and does not
    // compile in a constructor. A failed start is recorded and the test runs on.
    explicit GameRun(int level) { EXPECT_NE(game_test::StartGameScene(h, {.level = level}), nullptr); }
    Game& game() { return *h.Find("Game")->GetComponent<Game>(); }
    Player& player() { return *h.Find("Player")->GetComponent<Player>(); }
    // The saved level counts from 1 while map names and the report's map count from 0, so level 1
    // goes with Map0 and level 3 with map 2.
    int Level() { return h.Find("DataManager")->GetComponent<DataManager>()->GetLevel(); }
    // Runs frames until `done` or `seconds` of game time have passed.
    template <class F> void StepUntil(double seconds, F done) {
        // The condition is checked before each frame, so one that already holds runs no frame.
        // Time is the sum of the harness's frame lengths, not the wall clock. Running out of time
        // is not reported, so callers check the result themselves.
        for (double t = 0.0; t < seconds && !done(); t += h.Dt())
            h.Step();
    }
};

// The parse result is dereferenced unchecked, so the text must be well-formed JSON; the faults
// tested below are in the script's content, not its syntax.
engine::Json Script(const std::string& text) { return *engine::Parse(text); }

} // namespace

TEST(EndToEnd, TheScriptedPlayerWinsMapZeroAndNextLoadsTheFollowingMap) {
    GameRun run(1);
    // giveUpAfter and the two waits add up to 61, under the 70 allowed below, so a stuck demo can
    // report its own outcome before the loop runs out. quitAtEnd is off because the test carries
    // on after the win.
    DemoPlayer demo({.homeWait = 0.5, .endWait = 0.5, .giveUpAfter = 60, .quitAtEnd = false});
    demo.Start();
    run.StepUntil(70.0, [&] { return !demo.Outcome().empty(); });
    demo.Stop();
    ASSERT_EQ(demo.Outcome(), "won");
    EXPECT_EQ(run.game().state(), States::Win);
    EXPECT_EQ(run.Level(), 2) << "LEVEL1 raised";
    // An unlock lies ahead: its screen's Next shows once the bar has moved.
    MenuUnlock& unlock = *run.game().menuUnlock;
    // Next is pressed only once it and all its parents are active, with up to two seconds allowed
    // for that.
    run.StepUntil(2.0, [&] { return unlock.bNext->GetGameObject()->ActiveInHierarchy(); });
    unlock.bNext->Press();
    run.h.Step();
    EXPECT_EQ(run.game().state(), States::Home);
    EXPECT_EQ(run.game().map()->GetGameObject()->Name(), "Map1");
}

TEST(EndToEnd, StandingStillLosesOnceAnEnemyLandsItsAttack) {
    GameRun run(1);
    run.game().SetState(States::Playing);
    // One frame in the Playing state before the controller is turned.
    run.h.Step();
    // Looking away from the only enemy, so the laser never takes it.
    engine::Transform* controller = run.player().character->GetTransform();
    // Added to the present angles, so the turn is 60 degrees from wherever the controller faces.
    controller->SetLocalEulerAngles(controller->LocalEulerAngles() + glm::vec3(0.0f, 60.0f, 0.0f));
    // Leaving Playing in any way ends the wait, so a win would stop it too; the Lose check below
    // tells them apart.
    run.StepUntil(60.0, [&] { return run.game().state() != States::Playing; });
    EXPECT_EQ(run.player().Target(), nullptr);
    EXPECT_EQ(run.game().state(), States::Lose);
    EXPECT_TRUE(run.game().menuLose->GetGameObject()->ActiveSelf());
    // A loss leaves the saved level alone, which is why Retry brings back Map0.
    EXPECT_EQ(run.Level(), 1);
    run.h.Step();
    run.game().menuLose->bRetry->Press();
    run.h.Step();
    EXPECT_EQ(run.game().state(), States::Home);
    EXPECT_EQ(run.game().map()->GetGameObject()->Name(), "Map0") << "the same level again";
}

TEST(EndToEnd, TheScriptedPlayerTakesControlOfTheNearestEnemyByPanning) {
    GameRun run(1);
    run.game().SetState(States::Playing);
    run.h.Step();
    // Turned away while it jumps, so the laser misses on landing and only a pan brings it back.
    engine::Transform* controller = run.player().character->GetTransform();
    controller->SetLocalEulerAngles(controller->LocalEulerAngles() + glm::vec3(0.0f, 35.0f, 0.0f));
    // The wait ends when the player is enabled again after the jump; the two extra frames give the
    // laser its chance to take an enemy. The assertion after them shows that a target found later
    // comes from the demo's panning.
    run.StepUntil(3.0, [&] { return run.player().Enabled(); });
    run.h.Step(2);
    ASSERT_EQ(run.player().Target(), nullptr);
    DemoPlayer demo({.homeWait = 0.5, .endWait = 0.5, .giveUpAfter = 60, .quitAtEnd = false});
    demo.Start();
    run.StepUntil(10.0, [&] { return run.player().Target() != nullptr; });
    demo.Stop();
    ASSERT_EQ(run.game().state(), States::Playing);
    // Fatal, since the target is dereferenced for its name at the end.
    ASSERT_NE(run.player().Target(), nullptr);
    const engine::Json report = GameReport::Build();
    EXPECT_EQ(report["state"], "Playing");
    EXPECT_EQ(report["map"], 0);
    EXPECT_EQ(report["step"], 0);
    EXPECT_EQ(report["controlled"], run.player().Target()->GetGameObject()->Name());
}

TEST(Replay, TapOnPlayStartsTheLevelAndTheReportSaysSo) {
    GameRun run(3);
    ReplayScript script;
    // Play sits in the lower middle of the reference screen.
    ASSERT_FALSE(script.Parse(Script(R"({"events": [
        {"t": 0.5, "pointer": "down", "id": 1, "x": 624, "y": 1050},
        {"t": 0.6, "pointer": "up", "id": 1, "x": 624, "y": 1050}]})")));
    // Parse returns an error when it refuses a script, so a false result means the tap was
    // accepted.
    script.Start();
    // The condition never holds, so the full second runs, past both the press at 0.5 and the
    // release at 0.6.
    run.StepUntil(1.0, [] { return false; });
    script.Stop();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(run.game().state(), States::Playing);
    const engine::Json report = GameReport::Build();
    EXPECT_EQ(report["state"], "Playing");
    EXPECT_EQ(report["level"], 3);
    EXPECT_EQ(report["gamepadLevel"], 1);
    EXPECT_EQ(report["map"], 2);
    EXPECT_EQ(report["steps"], run.game().map()->steps.size());
    EXPECT_TRUE(report.contains("enemiesLeft") && report.contains("controlled"));
}

TEST(Replay, TheSamePanTurnsTheControllerTheSameWayEveryRun) {
    const auto once = [] {
        // Each call builds its own scene and tears it down on return, so the second run inherits
        // nothing from the first.
        GameRun run(1);
        run.game().SetState(States::Playing);
        ReplayScript script;
        std::string events = R"({"t": 0.1, "pointer": "down", "x": 600, "y": 1500})";
        // Twenty moves, 0.05 seconds apart, each 17 pixels along x and 5 back along y. The last,
        // at 1.1 seconds, is at (940, 1400), well within the two seconds run below. No release
        // follows, so the pointer stays down.
        for (int i = 1; i <= 20; ++i)
            events += R"(, {"t": )" + std::to_string(0.1 + i * 0.05) + R"(, "pointer": "move", "x": )" +
                      std::to_string(600 + i * 17) + R"(, "y": )" + std::to_string(1500 - i * 5) + "}";
        EXPECT_FALSE(script.Parse(Script(R"({"events": [)" + events + "]}")));
        script.Start();
        run.StepUntil(2.0, [] { return false; });
        script.Stop();
        return run.player().character->GetTransform()->Rotation();
    };
    const glm::quat first = once();
    const glm::quat second = once();
    // Compared exactly, with no tolerance: a replay must give the same rotation to the last bit.
    EXPECT_EQ(first, second);
    // glm takes w first, so this is the identity rotation. Two runs that both ended there would be
    // equal without showing that the pan did anything.
    EXPECT_NE(first, glm::quat(1, 0, 0, 0)) << "the pan turned it";
}

TEST(Replay, ScriptsWithAFaultAreRefusedNamingTheEvent) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is a fragment of the message, not the whole. Events are numbered from 0,
    // so a fault in the second one is reported as event 1.
    for (const Case& c : {
             Case{R"({"event": []})", "\"events\" array"},
             Case{R"({"events": [{"pointer": "down", "x": 1, "y": 2}]})", "event 0: needs a time"},
             Case{R"({"events": [{"t": 1, "quit": true}, {"t": -1, "quit": true}]})",
                  "event 1: time must be 0"},
             Case{R"({"events": [{"t": 1, "pointer": "drag", "x": 1, "y": 2}]})", "down, move or up"},
             Case{R"({"events": [{"t": 1, "pointer": "up", "x": 1}]})", "needs \"x\" and \"y\""},
             Case{R"({"events": [{"t": 1, "key": "Hyper"}]})", "unknown key"},
             Case{R"({"events": [{"t": 1, "screenshot": ""}]})", "names a file"},
             Case{R"({"events": [{"t": 1, "wave": true}]})", "none of pointer"},
             Case{R"({"events": [{"t": 1, "screenshot": "/tmp/x.png"}]})", "relative path"},
             Case{R"({"events": [{"t": 1, "screenshot": "shots/../../x.png"}]})", "relative path"},
             Case{R"({"events": [{"t": 1, "pointer": "up", "x": 1e300, "y": 2}]})", "within 1000000 pixels"},
             Case{R"({"events": [{"t": 1, "pointer": "up", "x": 1, "y": 2, "id": 9999999999}]})",
                  "\"id\" is a whole number"},
         }) {
        // A new script for each case, so nothing is left over from the one refused before.
        ReplayScript script;
        auto error = script.Parse(Script(c.text));
        ASSERT_TRUE(error) << c.text;
        EXPECT_NE(error->find(c.expected), std::string::npos) << *error;
    }
    ReplayScript script;
    EXPECT_TRUE(script.Load("/nonexistent/replay.json"));
    // A file with no end is read only up to the bound.
    auto endless = script.Load("/dev/zero");
    // Fatal, because the message is read next. The bound it names is 16 * 1024 * 1024 bytes.
    ASSERT_TRUE(endless);
    EXPECT_NE(endless->find("/dev/zero: larger than 16777216 bytes"), std::string::npos) << *endless;
}

// The report of a scene without the game's objects says null for all it cannot answer,
// instead of throwing on a missing state name.
TEST(Replay, TheReportOfAnEmptySceneIsNulls) {
    engine::test::Harness h;
    const engine::Json report = GameReport::Build();
    for (const char* field :
         {"state", "level", "gamepadLevel", "map", "mapObject", "step", "steps", "enemiesLeft", "controlled"})
        EXPECT_TRUE(report[field].is_null()) << field;
    // The list of enemies is the exception to the nulls: it is present but empty.
    EXPECT_EQ(report["enemies"], engine::Json::array());
    // These fail in different ways: a missing directory, a place where files cannot be created, a
    // device that opens but fails every write as full, and a directory. The device shows that
    // checking the open alone is not enough.
    for (const char* bad : {"/nonexistent/dir/report.json", "/proc/report.json", "/dev/full", "/tmp"}) {
        // Cleared for each path, so the error found is from this write.
        h.Log().Clear();
        EXPECT_FALSE(GameReport::Write(bad)) << bad;
        EXPECT_TRUE(
            h.Log().Contains(engine::LogLevel::Error, std::string("cannot write the report to ") + bad));
    }
}

TEST(Replay, EventsPlayInTimeOrderWithKeysAndAScreenshotRequest) {
    engine::test::Harness h;
    // The events are listed out of order on purpose. A key event without "down" is a press, and
    // "j" and "J" name the same key.
    ReplayScript script;
    ASSERT_FALSE(script.Parse(Script(R"({"events": [
        {"t": 0.5, "key": "j", "down": false},
        {"t": 0.2, "key": "J"},
        {"t": 0.3, "screenshot": "a.png"},
        {"t": 0.9, "quit": true}]})")));
    std::vector<std::string> shots;
    script.onScreenshot = [&](const std::string& path) { shots.push_back(path); };
    // Play returns how many events it played: here only the key press at 0.2.
    EXPECT_EQ(script.Play(0.25), 1);
    h.Step();
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::J));
    // The screenshot at 0.3 and the release at 0.5 play now; the quit at 0.9 is still ahead, as
    // the check before the last Play confirms.
    EXPECT_EQ(script.Play(0.6), 2);
    h.Step();
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::J));
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
    EXPECT_FALSE(engine::Runtime::QuitRequested());
    script.Play(1.0);
    EXPECT_TRUE(engine::Runtime::QuitRequested());
    EXPECT_TRUE(script.Finished());
}
