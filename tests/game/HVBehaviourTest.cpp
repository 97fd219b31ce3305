/*
 * Checks what the shared behaviour base gives the components built on it: links to the main game
 * objects, a removal hook, delayed callbacks, on-screen keyboard input and screen scales, plus
 * showing and hiding menus. The link tests load small scenes written to a scratch store and then
 * create a further component, because creating one is what triggers the search for links. Links
 * and removals are shared across objects, so tests build a fresh harness and clear what they
 * record. Timed and keyboard tests drive the clock by frames and look at what the callbacks
 * collected.
 */
#include "Links.h"

#include "Src/Scripts/Menus/AMenu.h"
#include "Src/Scripts/Utils/Shortcut.h"

#include "Zelmark/Scripts/HVBootstrapper.h"
#include "Zelmark/Scripts/HVManager.h"

#include "engine/TempStore.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/services/keyboard/RecordingKeyboardService.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Holvane;
using game_test::Links;

namespace {

using Holders = std::array<std::string, 5>;

// Loads a scene of the given roots (JSON objects, comma separated) from a scratch store.
void LoadRoots(engine::test::TempStore& store, const std::string& roots) {
    // The roots are pasted between the array's brackets, so the caller passes them without
    // brackets of its own. The path is fixed, and a second call simply loads the scene again.
    store.Write("Scenes/Links.json", R"({"name": "Links", "roots": [)" + roots + "]}");
    ASSERT_TRUE(engine::SceneLoader::Load("Scenes/Links"));
}

// The holders are not named after their components, so a link found here was found by type and not
// by name.
const char* const kAllFive = R"(
    {"name": "Managers", "components": [{"type": "DataManager"}, {"type": "ResourcesManager"}]},
    {"name": "GameHolder", "components": [{"type": "Game"}]},
    {"name": "PlayerHolder", "components": [{"type": "Player"}]},
    {"name": "CamHolder", "components": [{"type": "Cam"}]})";

engine::GameObject* Spawn(const std::string& name) { return engine::GameObject::Create(name); }

} // namespace

TEST(HVBehaviourLinks, CreationFillsTheLinksFromTheActiveScenesRoots) {
    struct Case {
        const char* name;
        const char* roots;
        Holders holders;
    };
    const Case cases[] = {
        {"all five across roots, at any depth",
         R"({"name": "Managers", "components": [{"type": "DataManager"}, {"type": "ResourcesManager"}]},
            {"name": "World", "children": [{"name": "Arena", "children": [
                {"name": "GameHolder", "components": [{"type": "Game"}]}]}]},
            {"name": "PlayerHolder", "components": [{"type": "Player"}]},
            {"name": "CamHolder", "components": [{"type": "Cam"}]})",
         {"GameHolder", "Managers", "Managers", "PlayerHolder", "CamHolder"}},
        {"holders that are inactive, or under an inactive object",
         R"({"name": "Managers", "components": [{"type": "DataManager"}, {"type": "ResourcesManager"},
                                                {"type": "Game"}]},
            {"name": "Off", "active": false, "children": [
                {"name": "PlayerHolder", "components": [{"type": "Player"}]}]},
            {"name": "CamHolder", "active": false, "components": [{"type": "Cam"}]})",
         {"Managers", "Managers", "Managers", "PlayerHolder", "CamHolder"}},
        {"the first holder by root order, then depth first",
         R"({"name": "Managers", "components": [{"type": "DataManager"}, {"type": "ResourcesManager"},
                                                {"type": "Player"}, {"type": "Cam"}]},
            {"name": "First", "children": [
                {"name": "Deep", "children": [{"name": "DeepGame", "components": [{"type": "Game"}]}]},
                {"name": "ShallowGame", "components": [{"type": "Game"}]}]},
            {"name": "LaterGame", "components": [{"type": "Game"}]})",
         {"DeepGame", "Managers", "Managers", "Managers", "Managers"}},
        {"a scene without a Cam",
         R"({"name": "Managers", "components": [{"type": "DataManager"}, {"type": "ResourcesManager"}]},
            {"name": "GameHolder", "components": [{"type": "Game"}]},
            {"name": "PlayerHolder", "components": [{"type": "Player"}]})",
         {"GameHolder", "Managers", "Managers", "PlayerHolder", ""}},
    };
    // A new harness for each case keeps links from one scene out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::Harness h;
        engine::test::TempStore store;
        LoadRoots(store, c.roots);
        EXPECT_EQ(Links::Holders(), c.holders);
        // The fifth holder is the Cam's, and the scene without one must count as not initialised
        // although the other four links are set.
        EXPECT_EQ(HVBehaviour::IsInit(), c.holders[4] != "");
    }
}

TEST(HVBehaviourLinks, AnUnsetLinkIsSearchedForAgainAtEveryCreation) {
    engine::test::Harness h;
    engine::test::TempStore store;
    LoadRoots(store, R"({"name": "Managers", "components": [{"type": "DataManager"},
        {"type": "ResourcesManager"}, {"type": "Game"}, {"type": "Player"}]})");
    engine::GameObject* holder = Spawn("LateCam");
    // Has to happen before the component is added: on an active object the Cam's own creation
    // would fill the link, and the test could not tell who searched.
    holder->SetActive(false);
    auto* cam = holder->AddComponent<Cam>(); // inactive: its own creation step waits
    // This creation has nothing to do with the Cam, but it runs the search again and finds the
    // inactive holder.
    Spawn("First")->AddComponent<Shortcut>();
    EXPECT_EQ(Links::Cam(), cam);
    EXPECT_TRUE(HVBehaviour::IsInit());
}

TEST(HVBehaviourLinks, ADestroyedHolderIsReplacedFromTheCurrentScene) {
    engine::test::Harness h;
    engine::test::TempStore store;
    LoadRoots(store, kAllFive);
    // A Ref notices when its object is destroyed, which a plain pointer would not.
    engine::Ref<Game> first(Links::Game());

    engine::Object::Destroy(h.Find("GameHolder"));
    EXPECT_EQ(Links::Game(), first.Get()); // still there until the frame ends
    h.Step();
    // The link to the destroyed Game reads as empty once the frame is over, while the other four
    // are left as they were.
    EXPECT_EQ(Links::Holders(), (Holders{"", "Managers", "Managers", "PlayerHolder", "CamHolder"}));
    EXPECT_FALSE(HVBehaviour::IsInit());

    engine::GameObject* next = Spawn("NextGame");
    next->SetActive(false);
    next->AddComponent<Game>();
    // The inactive Game does not announce itself; creating any other component repairs the link.
    Spawn("Any")->AddComponent<Shortcut>();
    EXPECT_EQ(Links::Holders()[0], "NextGame");

    // A reloaded scene: every link moves to the new scene's objects.
    engine::Ref<Player> oldPlayer(h.Find("PlayerHolder")->GetComponent<Player>());
    LoadRoots(store, kAllFive);
    // The old player went with its scene, so the names below can only come from the newly loaded
    // objects, though both scenes use the same ones.
    EXPECT_FALSE(oldPlayer);
    EXPECT_EQ(Links::Holders(), (Holders{"GameHolder", "Managers", "Managers", "PlayerHolder", "CamHolder"}));
}

TEST(HVBehaviourLinks, TheKitLinkIsCopiedAtEveryCreationEvenOnceTheOthersAreSet) {
    engine::test::Harness h;
    {
        // The scratch files are needed only while the scene loads, so the store may go before the
        // rest of the test runs.
        engine::test::TempStore store;
        LoadRoots(store, kAllFive);
    }
    ASSERT_TRUE(HVBehaviour::IsInit());
    EXPECT_EQ(Links::Kit(), nullptr);

    Zelmark::HVBootstrapper::ExecuteHVManager();
    ASSERT_NE(Zelmark::HVManager::instance(), nullptr);
    // Starting the kit does not touch the link; the next component to be created copies it, even
    // though the other links are complete and need no search.
    EXPECT_EQ(Links::Kit(), nullptr);
    Spawn("Any")->AddComponent<Shortcut>();
    EXPECT_EQ(Links::Kit(), Zelmark::HVManager::instance());
}

namespace {

// Lives outside the probe because the engine creates and destroys that object itself. It outlasts
// a test, so the test clears it first.
std::vector<std::string> removals;

// Records its object's name when the removal hook runs, which shows that the name can still be
// read at that point.
class RemovalProbe : public HVBehaviour {
protected:
    void OnDestroyNotQuitting() override { removals.push_back(Name()); }
};

} // namespace

TEST(HVBehaviourLifecycle, DestructionDuringPlayRunsTheHookAndQuittingSkipsIt) {
    removals.clear();
    engine::test::Harness h;
    Spawn("DuringPlay")->AddComponent<RemovalProbe>();
    Spawn("AtQuit")->AddComponent<RemovalProbe>();
    engine::Object::Destroy(h.Find("DuringPlay"));
    h.Step();
    EXPECT_EQ(removals, std::vector<std::string>{"DuringPlay"});
    // The second probe is removed by the shutdown, and the list must not grow.
    h.Quit();
    EXPECT_EQ(removals, std::vector<std::string>{"DuringPlay"});
}

TEST(HVBehaviourCallback, WaitsInRealOrGameTime) {
    // Nothing may run by 1.9 s of real time; then each case's run by 2.1 s and by 4.1 s.
    struct Case {
        bool unscaled;
        float timeScale;
        bool ranBy2s;
        bool ranBy4s;
    };
    const Case cases[] = {
        {true, 0.0f, true, true},   {true, 1.0f, true, true},    {false, 1.0f, true, true},
        {false, 0.5f, false, true}, {false, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unscaled ? "real" : "game") + " time at scale " +
                     std::to_string(c.timeScale));
        // At 0.1 seconds a frame, 19 steps make 1.9 seconds, 2 more make 2.1 and 20 more make 4.1.
        // At half speed two game seconds take four real ones, so that callback appears only at the
        // last check; at scale 0 a game-time callback does not come at all.
        engine::test::Harness h{0.1};
        h.Step();
        engine::Time::SetTimeScale(c.timeScale);
        int runs = 0;
        Spawn("Owner")->AddComponent<Shortcut>()->InvokeCallback(
            2.0f, [&runs] { ++runs; }, c.unscaled);
        h.Step(19);
        EXPECT_EQ(runs, 0);
        h.Step(2);
        EXPECT_EQ(runs, c.ranBy2s ? 1 : 0);
        h.Step(20);
        // The count is compared with 1, so a callback that repeated itself would fail here too.
        EXPECT_EQ(runs, c.ranBy4s ? 1 : 0);
        // The scale is set through a static call, so it is put back before the next case.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST(HVBehaviourCallback, IsDroppedWhenItsOwnerIsDestroyedOrDeactivated) {
    for (bool unscaled : {true, false})
        for (bool destroy : {true, false}) {
            SCOPED_TRACE(std::string(unscaled ? "real time, " : "game time, ") +
                         (destroy ? "destroyed" : "deactivated"));
            engine::test::Harness h{0.1};
            int runs = 0;
            engine::GameObject* owner = Spawn("Owner");
            owner->AddComponent<Shortcut>()->InvokeCallback(
                2.0f, [&runs] { ++runs; }, unscaled);
            h.Step(10);
            if (destroy)
                engine::Object::Destroy(owner);
            else
                owner->SetActive(false);
            h.Step(5);
            // Switching the owner on again must not bring the callback back: deactivation drops it
            // for good and does not merely pause it.
            if (!destroy) owner->SetActive(true);
            // The frames add up to 45, or 4.5 seconds, well past the two-second delay.
            h.Step(30);
            EXPECT_EQ(runs, 0);
        }
}

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    // Opens a keyboard on a fresh component; its action appends what it gets to `got`.
    Shortcut* Open(std::vector<std::string>& got, const std::string& text = "") {
        auto* owner = Spawn("Owner")->AddComponent<Shortcut>();
        // The action keeps a reference to got, so the caller's list must outlive the keyboard.
        owner->OpenKeyboard([&got](const std::string& entered) { got.push_back(entered); }, text,
                            engine::KeyboardType::EmailAddress, false, true, true, false, "name", 12);
        return owner;
    }

    engine::test::Harness h;
    // This recording service is what gives these tests a keyboard; the desktop test further down
    // has none, and there nothing is opened.
    engine::RecordingKeyboardService keyboards;
};

} // namespace

TEST_F(KeyboardTest, OnlyACompletedInputReachesTheAction) {
    enum class End { Finish, Cancel, LoseFocus, DestroyOwner };
    struct Case {
        const char* name;
        End end;
        std::vector<std::string> got;
    };
    const Case cases[] = {
        {"completed", End::Finish, {"typed"}},
        {"cancelled", End::Cancel, {}},
        {"focus lost", End::LoseFocus, {}},
        {"owner destroyed, then completed", End::DestroyOwner, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        Shortcut* owner = Open(got, "start");
        // The cases share one service whose list keeps growing, so the keyboard of this round is
        // the last one.
        size_t index = keyboards.Opened().size() - 1;
        h.Step(3);
        // Three frames of an open, unfinished keyboard must not deliver anything, not even the
        // starting text.
        EXPECT_TRUE(got.empty());
        switch (c.end) {
        case End::Finish:
            keyboards.Finish(index, "typed");
            break;
        case End::Cancel:
            keyboards.Cancel(index);
            break;
        case End::LoseFocus:
            keyboards.LoseFocus(index);
            break;
        case End::DestroyOwner:
            engine::Object::Destroy(owner->GetGameObject());
            // The owner has to be really gone before the input is completed, so that the result
            // arrives with nobody left to take it.
            h.Step();
            keyboards.Finish(index, "typed");
            break;
        }
        h.Step(3);
        EXPECT_EQ(got, c.got);
    }
}

TEST_F(KeyboardTest, OpensWithTheGivenSettings) {
    std::vector<std::string> got;
    Open(got, "start");
    ASSERT_EQ(keyboards.Opened().size(), 1u);
    const engine::KeyboardSettings& s = keyboards.Opened()[0]->Settings();
    EXPECT_EQ(s.text, "start");
    EXPECT_EQ(s.type, engine::KeyboardType::EmailAddress);
    // The four flags are passed as bare booleans in this order; comparing them together catches a
    // pair that was swapped on the way.
    EXPECT_EQ((std::array{s.autocorrection, s.multiline, s.secure, s.alert}),
              (std::array{false, true, true, false}));
    EXPECT_EQ(s.placeholder, "name");
    EXPECT_EQ(s.characterLimit, 12);
}

TEST_F(KeyboardTest, EachCallKeepsItsOwnKeyboardAndAction) {
    std::vector<std::string> first, second;
    auto* owner = Spawn("Owner")->AddComponent<Shortcut>();
    owner->OpenKeyboard([&first](const std::string& t) { first.push_back(t); }, "",
                        engine::KeyboardType::Default, true, false, false, false, "", 0);
    owner->OpenKeyboard([&second](const std::string& t) { second.push_back(t); }, "",
                        engine::KeyboardType::Default, true, false, false, false, "", 0);
    // Both keyboards belong to one owner. Finishing them one at a time shows that each answer goes
    // to its own action and that the first does not end the second.
    keyboards.Finish(0, "one");
    h.Step();
    keyboards.Finish(1, "two");
    h.Step();
    EXPECT_EQ(first, std::vector<std::string>{"one"});
    EXPECT_EQ(second, std::vector<std::string>{"two"});
}

TEST(HVBehaviourKeyboard, TheDesktopHasNoOnScreenKeyboardAndCallsNothing) {
    engine::test::Harness h;
    std::vector<std::string> got;
    auto* owner = Spawn("Owner")->AddComponent<Shortcut>();
    owner->OpenKeyboard([&got](const std::string& t) { got.push_back(t); }, "start",
                        engine::KeyboardType::Default, true, false, false, false, "", 0);
    h.Step(3);
    EXPECT_TRUE(got.empty());
    // With no keyboard to wait for, no routine may be left running.
    EXPECT_EQ(engine::Scheduler::RoutineCount(), 0u);
}

TEST(HVBehaviourScreen, ScalesAgainstTheReferenceResolution) {
    struct Case {
        int width, height;
        float w, h;
    };
    // The reference is 1248 by 2688. The last case changes the axes in opposite directions, 2496 /
    // 1248 = 2 and 1344 / 2688 = 0.5, so mixing up width and height would show.
    const Case cases[] = {{1248, 2688, 1.0f, 1.0f}, {624, 1344, 0.5f, 0.5f}, {2496, 1344, 2.0f, 0.5f}};
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(HVBehaviour::ScreenScaleW(), c.w) << c.width;
        EXPECT_FLOAT_EQ(HVBehaviour::ScreenScaleH(), c.h) << c.height;
    }
    // The size is static and would otherwise carry over into later tests.
    engine::Screen::SetSize(engine::Screen::ReferenceWidth, engine::Screen::ReferenceHeight);
}

namespace {

// Adds nothing of its own, so the test sees the base menu's behaviour.
class PlainMenu : public AMenu {};

} // namespace

TEST(AMenuTest, DisplayAndHideSetTheScreensActivationOnly) {
    engine::test::Harness h;
    auto* menu = Spawn("Menu")->AddComponent<PlainMenu>();
    // The sequence repeats both states, so hiding a hidden menu and showing a shown one must be
    // harmless.
    for (bool shown : {true, false, false, true, true}) {
        if (shown)
            menu->Display();
        else
            menu->Hide();
        EXPECT_EQ(menu->GetGameObject()->ActiveSelf(), shown);
        // The object is switched, not the component: the menu stays enabled even while it is
        // hidden.
        EXPECT_TRUE(menu->Enabled());
    }
}
