/*
 * Presses the controller's buttons and arrows by handler calls, keys, key chips and touches, and
 * checks which orders reach the player and the enemy. The fixture starts a level and turns the
 * player's events into short strings in one list, so a test clears the list, acts, and compares
 * what was added and in which order. Most tests first take an enemy with the laser, because
 * without one every order but the extra button's is dropped. A mask held by that enemy can then
 * refuse actions. Alongside the orders, the tests follow a single flag on the player that says a
 * button is in use, and the animator values that light the buttons.
 */
#include "Links.h"
#include "support/UiPixelBounds.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/InteractionController.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Map/Step.h"
#include "Src/Scripts/Menus/BActions/BAction1.h"
#include "Src/Scripts/Menus/BActions/BAction2.h"
#include "Src/Scripts/Menus/BActions/BAction3.h"
#include "Src/Scripts/Menus/BActions/BAction4.h"
#include "Src/Scripts/Menus/BActions/BActionExtra.h"
#include "Src/Scripts/Menus/BActions/ButtonKeys.h"
#include "Src/Scripts/Menus/BActions/CustomButton.h"
#include "Src/Scripts/Menus/BActions/DownArrow.h"
#include "Src/Scripts/Menus/BActions/LeftArrow.h"
#include "Src/Scripts/Menus/BActions/RightArrow.h"
#include "Src/Scripts/Menus/BActions/UpArrow.h"
#include "Src/Scripts/Player/Character.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiImage.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Holvane;
using States = Game::States;

namespace {

// An interaction the enemy holds, allowing the actions of its mask.
struct HeldInteraction : engine::Component, IInteractable {
    // Zero refuses every action until a test sets some bits.
    int mask = 0;
    InteractableTypes Type() const override { return InteractableTypes::Basic; }
    bool AllowedAction(PlayerActions action) const override { return HasAnyFlag(action, mask); }
    void OnInteract(Enemy*) override {}
    void OnSelect() override {}
    void OnDeselect() override {}
};

// The cast drops fractions and turns -0 into 0, so a unit axis prints cleanly as "0,0,-1". A
// component of 0.99 would print as 0.
std::string Vec(glm::vec3 v) {
    return std::to_string(int(v.x)) + "," + std::to_string(int(v.y)) + "," + std::to_string(int(v.z));
}

struct ButtonsFixture : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;
    std::vector<std::string> events;
    Enemy* enemy = nullptr;

    void SetUp() override {
        // Rated already, so no rating window stands over the controls from level 5 on.
        h.Prefs().SetInt("RATE_POPUP_DONE1", 1);
        // A level whose map hides none of the controls (the first ones hide what they do not teach).
        game = game_test::StartGameScene(h, {.level = 14, .referenceScreen = true});
        // A fatal failure ends this function at once, before the null game is used below.
        ASSERT_NE(game, nullptr);
        Player* p = player();
        // The strength is part of the string: a jump of 8 reads "jump:8".
        p->OnJump.Subscribe([this](float f) { events.push_back("jump:" + std::to_string(int(f))); });
        p->OnSlash.Subscribe([this] { events.push_back("slash"); });
        p->OnGrowUp.Subscribe([this] { events.push_back("grow"); });
        p->OnTryInteract.Subscribe([this] { events.push_back("interact"); });
        p->OnClickExtra.Subscribe([this] { events.push_back("extra"); });
        p->OnMove.Subscribe([this](glm::vec3 v) { events.push_back("move:" + Vec(v)); });
        p->OnStopMove.Subscribe([this] { events.push_back("stop"); });
        // Playing on the first step, with the map's own objects out of the laser's way.
        game->SetState(States::Playing);
        // Lets the start of play run its course before the map is switched off.
        h.StepSeconds(2.1);
        game->map()->GetGameObject()->SetActive(false);
        h.Step();
        // Drops whatever the start-up raised, so each test begins with an empty list.
        events.clear();
    }
    // The screen size is global and would carry over into the next test.
    void TearDown() override { engine::Screen::SetSize(1248, 2688); }

    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    // Looked up on each call, because a new map replaces the controller and a stored pointer would
    // outlive it.
    Character* pad() const { return player()->character.Get(); }
    engine::Animator* animator() const { return pad()->animator(); }
    // Inactive children are searched too, so the extra button is found while it is hidden.
    template <class T> T* Button() const { return pad()->GetComponentInChildren<T>(true); }

    // An enemy on the laser, taken by it; without a body it cannot move off the laser.
    void TakeEnemy(bool withBody = false) {
        // The enemy goes 6 units out along the laser's own direction. The step afterwards lets the
        // laser find it, and the assertion stops the helper if it did not.
        const engine::Transform* t = player()->AimLine()->GetTransform();
        auto* o = engine::GameObject::Create("E");
        o->SetTag("Enemy");
        o->AddComponent<engine::SphereCollider>();
        // Gravity would pull a body down off the laser.
        if (withBody) o->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        enemy = o->AddComponent<Enemy>();
        o->GetTransform()->SetPosition(t->Position() + t->Forward() * 6.0f);
        h.Step();
        ASSERT_EQ(player()->Target(), enemy);
    }
    // The enemy holds an interaction that allows only `mask`.
    void Hold(int mask) {
        // Needs an enemy taken beforehand. Each call adds a new controller and makes it the
        // enemy's current one, so a later mask replaces an earlier one.
        auto* controller = enemy->GetGameObject()->AddComponent<InteractionController>();
        auto* held = enemy->GetGameObject()->AddComponent<HeldInteraction>();
        held->mask = mask;
        controller->SetLastInteraction(held);
        enemy->interactionController = controller;
    }
    // Calls the handler directly with blank event data, skipping the search for what lies under
    // the finger.
    static void Down(BAction* b) {
        engine::PointerEventData d;
        b->OnPointerDown(d);
    }
    static void Up(BAction* b) {
        engine::PointerEventData d;
        b->OnPointerUp(d);
    }
    // Where a point of a button's touch area (in its canvas units) shows on screen.
    glm::vec2 OnScreen(const BAction* b, glm::vec2 local = {0, 0}) const {
        // Goes from the button's local space to the world and then through the pad's own camera,
        // which is the one that draws it. The depth is dropped.
        engine::Camera* eye = pad()->GetComponentInChildren<engine::Camera>();
        const glm::vec3 p = eye->WorldToScreenPoint(b->GetTransform()->TransformPoint({local, 0}));
        return {p.x, p.y};
    }
};

// Negative, so neither can be mistaken for a real mask, which starts at 0. One stands for an enemy
// that holds nothing, the other for no enemy at all.
constexpr int NOT_HELD = -1;
constexpr int NO_TARGET = -2;

} // namespace

// An order depends on the enemy and its mask, but the press animation does not, so the trigger is
// checked in every situation, including those where no event may follow.
TEST_F(ButtonsFixture, EachPressButtonGivesItsOrderOnlyWhenTheEnemyAllowsItAndAlwaysPlaysItsPress) {
    struct Press {
        BAction* button;
        const char* trigger;
        const char* event;
    };
    const std::vector<Press> presses = {
        {Button<BAction1>(), "PressAction1", "jump:8"},
        {Button<BAction2>(), "PressAction2", "slash"},
        {Button<BAction3>(), "PressAction3", "grow"},
        {Button<BAction4>(), "PressAction4", "interact"},
        {Button<BActionExtra>(), "PressActionExtra", "extra"},
    };
    struct Situation {
        int mask;
        std::vector<std::string> expected;
    };
    // The row without a target has to come first, since the enemy taken for the second row stays
    // for the rest. The full mask 31 has five bits; 19 is 16 + 2 + 1, so it lacks 4 and 8, and
    // slash and grow drop out. The extra button passes even with 0.
    const Situation situations[] = {
        {NO_TARGET, {"extra"}},
        {NOT_HELD, {"jump:8", "slash", "grow", "interact", "extra"}},
        {19, {"jump:8", "interact", "extra"}}, // a carried object: no slash, no growing
        {31, {"jump:8", "slash", "grow", "interact", "extra"}},
        {0, {"extra"}},
    };
    for (const Press& p : presses)
        ASSERT_NE(p.button, nullptr) << p.trigger;
    for (const Situation& s : situations) {
        if (s.mask != NO_TARGET && !enemy) TakeEnemy();
        if (s.mask >= 0) Hold(s.mask);
        events.clear();
        for (const Press& p : presses) {
            // The trigger may still be set from the previous situation, which would let the check
            // pass without a new press.
            animator()->ResetTrigger(p.trigger);
            Down(p.button);
            EXPECT_TRUE(animator()->GetBool(p.trigger)) << p.trigger << " mask " << s.mask;
            Up(p.button);
        }
        EXPECT_EQ(events, s.expected) << "mask " << s.mask;
    }
}

TEST_F(ButtonsFixture, TheEnemyHasTheCommandBeforeTheEventIsRaised) {
    TakeEnemy(true);
    engine::Rigidbody* body = enemy->rb();
    ASSERT_NE(body, nullptr);
    std::vector<glm::vec3> seen;
    // Each handler notes the enemy's velocity at the moment of the event. If the event came before
    // the command, it would note the old velocity.
    player()->OnJump.Subscribe([&](float) { seen.push_back(body->Velocity()); });
    player()->OnMove.Subscribe([&](glm::vec3) { seen.push_back(body->Velocity()); });
    player()->OnStopMove.Subscribe([&] { seen.push_back(body->Velocity()); });
    Down(Button<BAction1>());
    Up(Button<BAction1>());
    // Called on the player itself, this gives one move at once, so exactly three velocities are
    // noted: jump, move, stop.
    player()->UpArrow();
    player()->StopUpArrow();
    // The enemy's own backward direction at 5 units a second. It is compared as a whole vector, so
    // the move must also have replaced the upward 8 of the jump.
    const glm::vec3 away = enemy->GetTransform()->TransformDirection({0, 0, -1}) * 5.0f;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(glm::distance(seen[0], glm::vec3(0, 8, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(seen[1], away), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(seen[2]), 0.0f, 1e-4f);

    // Refused: no command reaches the enemy.
    Hold(0);
    // A known sideways speed: a jump that got through would change it.
    body->SetVelocity({1, 0, 0});
    enemy->ResetJump();
    player()->ActionB1(8);
    EXPECT_NEAR(glm::distance(body->Velocity(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(ButtonsFixture, TheInteractButtonUsesTheEnemysSelectorWhenAllowed) {
    TakeEnemy();
    auto* selector = enemy->GetGameObject()->AddComponent<InteractionController>();
    enemy->interactionController = selector;
    Down(Button<BAction4>());
    Up(Button<BAction4>());
    EXPECT_EQ(h.Log().Count("INTERACT WITH: "), 1);
    // Replaces the selector set above with one whose held interaction refuses everything. The log
    // count then stays at 1 although the button is pressed again.
    Hold(0);
    Down(Button<BAction4>());
    EXPECT_EQ(h.Log().Count("INTERACT WITH: "), 1);
}

TEST_F(ButtonsFixture, AHeldArrowMovesTenTimesASecondInTheEnemysAxesAndStopsOnceAtRelease) {
    struct Case {
        ArrowButton* arrow;
        const char* press;
        std::string move;
    };
    TakeEnemy();
    // Directions are in the enemy's own axes: up is -z, and right is -x.
    const Case cases[] = {
        {Button<UpArrow>(), "PressUpArrow", "move:0,0,-1"},
        {Button<DownArrow>(), "PressDownArrow", "move:0,0,1"},
        {Button<RightArrow>(), "PressRightArrow", "move:-1,0,0"},
        {Button<LeftArrow>(), "PressLeftArrow", "move:1,0,0"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.arrow, nullptr) << c.press;
        events.clear();
        Down(c.arrow);
        EXPECT_TRUE(player()->UsingButton());
        h.StepSeconds(0.5);
        EXPECT_TRUE(animator()->GetBool(c.press));
        // One move at the press and one every 0.1 s after it: 0, 0.1, 0.2, 0.3, 0.4 and 0.5 make
        // six.
        EXPECT_EQ(events, std::vector<std::string>(6, c.move)) << c.press;
        Up(c.arrow);
        // A repeat that went on would add about three more moves in this time. Seven events mean
        // the six moves and one stop.
        h.StepSeconds(0.3);
        EXPECT_EQ(events.size(), 7u) << c.press;
        EXPECT_EQ(events.back(), "stop");
        EXPECT_FALSE(animator()->GetBool(c.press));
        EXPECT_FALSE(player()->UsingButton());
    }
}

TEST_F(ButtonsFixture, ArrowsWithoutAnEnemyGiveNothingButStillLightUp) {
    Down(Button<UpArrow>());
    h.StepSeconds(0.3);
    EXPECT_TRUE(animator()->GetBool("PressUpArrow"));
    Up(Button<UpArrow>());
    // Neither a move nor a stop was raised, though the arrow was held for 0.3 s and then let go.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(animator()->GetBool("PressUpArrow"));
}

TEST_F(ButtonsFixture, OnlyTheDownArrowsReleaseAsksForTheMovePermission) {
    TakeEnemy();
    // The enemy now refuses every action, so whatever still arrives was not checked against the
    // mask.
    Hold(0);
    const std::pair<ArrowButton*, bool> arrows[] = {{Button<UpArrow>(), true},
                                                    {Button<DownArrow>(), false},
                                                    {Button<RightArrow>(), true},
                                                    {Button<LeftArrow>(), true}};
    for (auto [arrow, stops] : arrows) {
        events.clear();
        Down(arrow);
        // A single step is shorter than the 0.1 s repeat, so each press gives just one move. With
        // the stop that makes two events, and for the down arrow one.
        h.Step();
        Up(arrow);
        ASSERT_EQ(events.size(), stops ? 2u : 1u) << arrow->Name();
        EXPECT_EQ(events.front().rfind("move:", 0), 0u); // moving asks no permission
    }
}

TEST_F(ButtonsFixture, OneFlagServesEveryButtonSoAnyReleaseClearsIt) {
    Down(Button<UpArrow>());
    Down(Button<BAction1>());
    Up(Button<BAction1>());
    EXPECT_FALSE(player()->UsingButton()); // though the arrow is still held
    // The repeat runs apart from the flag and goes on until the arrow itself is released.
    EXPECT_TRUE(player()->IsInvoking("UpArrow"));
    Up(Button<UpArrow>());
}

TEST_F(ButtonsFixture, AStateChangeStopsAHeldArrowAndItsLaterReleaseStillFreesTheAim) {
    TakeEnemy();
    UpArrow* up = Button<UpArrow>();
    Down(up);
    h.StepSeconds(0.25);
    game->SetState(States::Lose);
    // Taken after the state change, so it holds the moves made during play and must not grow.
    const size_t moves = events.size();
    h.StepSeconds(0.5);
    EXPECT_EQ(events.size(), moves); // the repeat stopped with play
    EXPECT_TRUE(player()->UsingButton());

    Up(up); // after play ended: the release still runs
    EXPECT_EQ(events.back(), "stop");
    EXPECT_FALSE(animator()->GetBool("PressUpArrow"));
    EXPECT_FALSE(player()->UsingButton());

    // A press outside play is ignored, and so is its release.
    events.clear();
    Down(Button<BAction1>());
    EXPECT_FALSE(player()->UsingButton());
    // Raised by hand so that an ignored release can be seen: one that ran would clear it.
    player()->SetUsingButton(true);
    Up(Button<BAction1>());
    EXPECT_TRUE(player()->UsingButton());
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonsFixture, AButtonHiddenOrReplacedWhileHeldLetsGoOfTheAim) {
    TakeEnemy();
    // The extra button has to be shown before it can be held and then hidden.
    pad()->UseExtra(true);
    Down(Button<BActionExtra>());
    ASSERT_TRUE(player()->UsingButton());
    // Hiding the button must clear the flag by itself, since no release is sent to it here.
    pad()->UseExtra(false); // the bonus ended under the finger
    EXPECT_FALSE(player()->UsingButton());

    Down(Button<UpArrow>());
    h.Step();
    game->SetState(States::Win);
    // The arrow is still held when its controller is replaced. Both the flag and the repeat have
    // to end without a release, or the player would be left with a button nobody can let go of.
    game->SetState(States::Home); // the next map builds a new controller
    h.Step(2);
    EXPECT_FALSE(player()->UsingButton());
    EXPECT_FALSE(player()->IsInvoking("UpArrow"));
}

TEST_F(ButtonsFixture, KeysHoldTheSameButtonsAsFingers) {
    TakeEnemy();
    // The key is down for one step and up for the next, so the button sees a press and a release
    // on separate frames.
    engine::Input::KeyDown(engine::Key::Space);
    h.Step();
    engine::Input::KeyUp(engine::Key::Space);
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"jump:8"}));
    EXPECT_FALSE(player()->UsingButton());

    // W and the up key are one arrow: letting go of one while the other is down keeps it held.
    events.clear();
    engine::Input::KeyDown(engine::Key::W);
    h.Step();
    EXPECT_TRUE(player()->UsingButton());
    engine::Input::KeyDown(engine::Key::Up);
    h.StepSeconds(0.2);
    // The up key is still down, so neither the flag nor the repeat may end here. A stop at this
    // point would make the count below two.
    engine::Input::KeyUp(engine::Key::W);
    h.StepSeconds(0.2);
    EXPECT_TRUE(player()->UsingButton());
    engine::Input::KeyUp(engine::Key::Up);
    h.Step();
    EXPECT_FALSE(player()->UsingButton());
    // Over 0.4 s of holding at ten a second there are at least four moves, plus the stop.
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events.front(), "move:0,0,-1");
    EXPECT_EQ(std::count(events.begin(), events.end(), "stop"), 1);
    EXPECT_EQ(events.back(), "stop");

    // The extra button takes its key only while it is shown.
    events.clear();
    // Both rounds press the same key, but the list ends with one event: the hidden button gave
    // nothing.
    for (bool shown : {false, true}) {
        pad()->UseExtra(shown);
        engine::Input::KeyDown(engine::Key::E);
        h.Step();
        engine::Input::KeyUp(engine::Key::E);
        h.Step();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"extra"}));
}

TEST_F(ButtonsFixture, AFingerOnTheControllersButtonsPressesThem) {
    TakeEnemy();
    // A touch that meets no button has to leave the flag and the list alone. It shows that the
    // presses further down come from where the finger lands.
    engine::Input::PointerDown(3, {624, 2500}); // above the pad
    h.Step();
    engine::Input::PointerUp(3, {624, 2500});
    h.Step();
    EXPECT_FALSE(player()->UsingButton());
    EXPECT_TRUE(events.empty());
    engine::Input::PointerDown(1, OnScreen(Button<BAction2>()));
    // Pointer input takes effect during a step, so one is needed after each press and each
    // release.
    h.Step();
    EXPECT_TRUE(player()->UsingButton());
    engine::Input::PointerUp(1, OnScreen(Button<BAction2>()));
    h.Step();
    EXPECT_FALSE(player()->UsingButton());

    // Beyond the arrow's cap: its touch area reaches outward.
    const glm::vec2 up = OnScreen(Button<UpArrow>(), {0, 120});
    // The point is 120 canvas units above the arrow's centre, outside what is drawn.
    engine::Input::PointerDown(2, up);
    h.StepSeconds(0.2);
    engine::Input::PointerUp(2, up);
    h.Step();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "slash");
    EXPECT_EQ(events[1], "move:0,0,-1");
    EXPECT_EQ(events.back(), "stop");
}

TEST_F(ButtonsFixture, TheKeyChipsOfTheScreenHoldTheSameButtonsAsTheirKeys) {
    TakeEnemy();
    // Gives the centre of a chip's drawn pixels. A missing chip fails the test but yields the
    // screen's corner instead of a null access, so the other chips are still tried.
    auto chip = [&](const std::string& path) {
        engine::GameObject* o = h.Find("Canvas/MenuGame/Hints/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o ? test_support::PixelBounds(o->GetComponent<engine::UiImage>()).Center() : glm::vec2(0.0f);
    };
    const std::vector<std::pair<std::string, std::string>> taps = {
        {"Jump", "jump:8"}, {"Slash", "slash"}, {"Grow", "grow"}, {"Use", "interact"}};
    for (const auto& [path, event] : taps) {
        events.clear();
        // The finger is on the screen's hint and not on the pad, yet the flag and the order must
        // be the same as for the button itself.
        engine::Input::PointerDown(4, chip(path));
        h.Step();
        EXPECT_TRUE(player()->UsingButton()) << path;
        engine::Input::PointerUp(4, chip(path));
        h.Step();
        EXPECT_FALSE(player()->UsingButton()) << path;
        EXPECT_EQ(events, (std::vector<std::string>{event})) << path;
        // Some presses leave the enemy unable to act for a while.
        h.StepSeconds(1.1);
    }
    // A held arrow chip moves the enemy until the finger lifts, then stops it once.
    const std::vector<std::pair<std::string, std::string>> arrows = {{"Move/Up", "move:0,0,-1"},
                                                                     {"Move/Down", "move:0,0,1"},
                                                                     {"Move/Left", "move:1,0,0"},
                                                                     {"Move/Right", "move:-1,0,0"}};
    for (const auto& [path, move] : arrows) {
        events.clear();
        engine::Input::PointerDown(4, chip(path));
        h.StepSeconds(0.35);
        engine::Input::PointerUp(4, chip(path));
        h.Step();
        // In 0.35 s moves fall at 0, 0.1, 0.2 and 0.3, so four and a stop are expected. Asking for
        // four in all leaves room for one step's timing.
        ASSERT_GE(events.size(), 4u) << path;
        EXPECT_EQ(events.front(), move) << path;
        EXPECT_EQ(std::count(events.begin(), events.end(), "stop"), 1) << path;
        EXPECT_EQ(events.back(), "stop") << path;
    }
}

TEST_F(ButtonsFixture, PressesSquashTheirButtonOnThePadWithAClick) {
    engine::Transform* jump = pad()->Action1->GetTransform();
    engine::Transform* up = pad()->GetTransform()->Find("Body/Arrows/ArrowUp");
    ASSERT_NE(up, nullptr);
    // Counted from here because the start of the level may have played the sound already.
    const int clicks = h.Audio().CountOf("ButtonPush");
    // The release follows at once, with no step between, and the squash must still be visible 0.05
    // s later.
    Down(Button<BAction1>());
    Up(Button<BAction1>());
    h.StepSeconds(0.05);
    EXPECT_LT(jump->LocalScale().y, 0.9f);
    h.StepSeconds(0.3);
    EXPECT_NEAR(jump->LocalScale().y, 1.0f, 1e-3f); // and back up

    Down(Button<UpArrow>());
    h.StepSeconds(0.5);
    EXPECT_NEAR(up->LocalScale().y, 0.35f, 1e-2f); // held down while the finger stays
    Up(Button<UpArrow>());
    h.StepSeconds(0.2);
    EXPECT_NEAR(up->LocalScale().y, 1.0f, 1e-2f);
    // Two presses, two clicks: neither the releases nor the half second of holding adds one.
    EXPECT_EQ(h.Audio().CountOf("ButtonPush"), clicks + 2);
}

TEST_F(ButtonsFixture, KeysMoveAMapsOwnEnemyAwayFromThePlayer) {
    // The set-up switched the map off; here its own enemies are needed.
    game->map()->GetGameObject()->SetActive(true);
    h.Step();
    Step* step = game->map()->currentStep();
    ASSERT_NE(step, nullptr);
    ASSERT_FALSE(step->enemies.empty());
    Enemy* e = step->enemies.front().Get();
    engine::Transform* aim = pad()->GetTransform();
    // Aims at the enemy's look point where it has one, since its own position need not be where
    // the laser should go.
    const glm::vec3 target = e->lookPoint ? e->lookPoint->Position() : e->GetTransform()->Position();
    aim->LookAt(target);
    h.Step();
    ASSERT_EQ(player()->Target(), e);
    player()->SetLookAtTarget(); // as when the pan that brought the laser onto it ends
    const glm::vec3 from = e->GetTransform()->Position();
    engine::Input::KeyDown(engine::Key::W);
    h.StepSeconds(0.4);
    engine::Input::KeyUp(engine::Key::W);
    h.Step();
    const glm::vec3 moved = e->GetTransform()->Position() - from;
    // Flattened to the ground plane, so a height difference between pad and enemy does not count
    // as distance gained.
    const glm::vec3 away =
        glm::normalize(glm::vec3(from.x - aim->Position().x, 0, from.z - aim->Position().z));
    // That gives 2 units in full. The limit of 1.5 leaves a margin, and the dot product counts
    // only the part that leads away from the pad.
    EXPECT_GT(glm::dot(moved, away), 1.5f); // 5 units a second for 0.4 s
    EXPECT_EQ(player()->Target(), e);
}

TEST_F(ButtonsFixture, ACustomButtonClicksOnFingerDownDuringPlayOnly) {
    auto* o = engine::GameObject::Create("Custom");
    auto* button = o->AddComponent<CustomButton>();
    int clicks = 0;
    button->OnClick.Subscribe([&] { ++clicks; });
    engine::PointerEventData d;
    button->OnPointerDown(d);
    EXPECT_EQ(clicks, 1);
    // Unlike the controller's buttons, this one leaves the aim flag alone.
    EXPECT_FALSE(player()->UsingButton());
    game->SetState(States::Win);
    // Play is over, so the same press no longer raises the click.
    button->OnPointerDown(d);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsFixture, EveryControllerCarriesItsButtonsAndKeys) {
    for (const std::string name :
         {"Gamepad1", "Gamepad2", "Gamepad3", "Gamepad4", "Special1", "Special2", "Special3", "Special4"}) {
        // Built straight from its prefab, so the check does not depend on which controller the
        // level uses.
        engine::GameObject* pad = h.Instantiate("Gamepads/" + name);
        ASSERT_NE(pad, nullptr) << name;
        auto* c = pad->GetComponent<Character>();
        EXPECT_NE(pad->GetComponent<ButtonKeys>(), nullptr) << name;
        // The search includes inactive children, as a controller may keep some of its buttons
        // hidden.
        EXPECT_NE(pad->GetComponentInChildren<BAction1>(true), nullptr) << name;
        EXPECT_NE(pad->GetComponentInChildren<BActionExtra>(true), nullptr) << name;
        // The component must sit on the very object the controller names as its arrow, not merely
        // somewhere below it.
        EXPECT_NE(c->upArrow->GetComponent<UpArrow>(), nullptr) << name;
        EXPECT_NE(c->downArrow->GetComponent<DownArrow>(), nullptr) << name;
        EXPECT_NE(c->rightArrow->GetComponent<RightArrow>(), nullptr) << name;
        EXPECT_NE(c->leftArrow->GetComponent<LeftArrow>(), nullptr) << name;
        engine::Object::Destroy(pad);
    }
}
