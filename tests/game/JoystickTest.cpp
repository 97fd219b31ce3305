/*
 * Checks the on-screen pad that turns a finger's position into one held arrow direction. The
 * fixture starts the real game scene, records the player's move and stop events as words, puts an
 * enemy on the aim line and shows the pad. Tests then feed pointer events straight into the pad,
 * or through the input system in one case, and compare three things: the pad's current direction,
 * the player's repeating arrow action and the controller's lit button. A press must start while
 * the pad is the selected object, and each held direction has to end in one stop.
 */
#include "Links.h"

#include "Src/Scripts/CustomJoystick.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Character.h"

#include "engine/animation/animator/Animator.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Holvane;
using States = Game::States;

namespace {

struct JoystickFixture : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;
    CustomJoystick* pad = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        game = game_test::StartGameScene(h, {.referenceScreen = true});
        ASSERT_NE(game, nullptr);
        // Turns a move vector into the arrow's name; z is tested first and x counts only when z is
        // 0. The x axis is mirrored, so (-1, 0, 0) is recorded as "right".
        player()->OnMove.Subscribe([this](glm::vec3 v) {
            events.push_back(v.z < 0 ? "up" : v.z > 0 ? "down" : v.x < 0 ? "right" : "left");
        });
        player()->OnStopMove.Subscribe([this] { events.push_back("stop"); });
        game->SetState(States::Playing);
        h.StepSeconds(2.1);
        game->map()->GetGameObject()->SetActive(false);
        h.Step();
        // An enemy on the laser, taken by it.
        const engine::Transform* t = player()->AimLine()->GetTransform();
        auto* o = engine::GameObject::Create("E");
        o->SetTag("Enemy");
        o->AddComponent<engine::SphereCollider>();
        o->AddComponent<Enemy>();
        // Six units along the aim line's forward axis, so the laser runs through the enemy's
        // collider and the player takes it as target.
        o->GetTransform()->SetPosition(t->Position() + t->Forward() * 6.0f);
        h.Step();
        ASSERT_NE(player()->Target(), nullptr);
        // The controller hides its pad; these tests show it.
        controller()->customJoystick->SetActive(true);
        // Looked up after the pad is shown, since this search does not ask for inactive objects.
        pad = controller()->GetComponentInChildren<CustomJoystick>();
        ASSERT_NE(pad, nullptr);
        // Drops whatever was recorded during set-up, so that the counts in the tests start from
        // zero.
        events.clear();
    }
    // The screen size is static and outlives the fixture, so it is set here to keep one test's
    // size from reaching the next.
    void TearDown() override { engine::Screen::SetSize(1248, 2688); }

    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    Character* controller() const { return player()->character.Get(); }
    bool Invoking(const char* move) const { return player()->IsInvoking(move); }
    bool Lit(const char* press) const { return controller()->animator()->GetBool(press); }

    // Builds an event that carries only the world position under the finger, converted from the
    // pad's local space.
    engine::PointerEventData At(glm::vec2 local) const {
        engine::PointerEventData d;
        d.pointerCurrentRaycast.worldPosition = pad->GetTransform()->TransformPoint({local, 0});
        return d;
    }
    // Selects the pad first, because it ignores a press while it is not the selected object.
    void Down(glm::vec2 local) {
        engine::EventSystem::SetSelectedObject(pad->GetGameObject());
        auto d = At(local);
        pad->OnPointerDown(d);
    }
    void Drag(glm::vec2 local) {
        auto d = At(local);
        pad->OnDrag(d);
    }
    void Up() {
        engine::PointerEventData d;
        pad->OnPointerUp(d);
    }
    long Count(const std::string& e) const { return std::count(events.begin(), events.end(), e); }
};

} // namespace

TEST(CustomJoystickQuadrants, TheLargerAxisPicksTheDirectionAndTiesGoToTheSides) {
    struct Case {
        glm::vec3 finger;
        int direction;
    };
    // Directions are 0 up, 1 down, 2 right, 3 left. (1, 5) is taller than wide and gives 0; (3,
    // -3) is a tie, so the sign of x decides and gives 2; at the centre x is not above 0, which
    // gives 3.
    const Case cases[] = {
        {{0, 5, 0}, 0}, {{1, 5, 0}, 0},  {{0, -5, 0}, 1}, {{5, 0, 0}, 2}, {{-5, 1, 0}, 3},
        {{3, 3, 0}, 2}, {{-3, 3, 0}, 3}, {{3, -3, 0}, 2}, {{0, 0, 0}, 3}, // the centre counts as left
        {{6, 5, 9}, 2},                                                   // depth does not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomJoystick::DirectionOf(c.finger), c.direction)
            << c.finger.x << "," << c.finger.y << "," << c.finger.z;
}

TEST_F(JoystickFixture, SlidingIntoAnotherQuadrantReleasesTheOldArrowOnceAndHoldsTheNew) {
    Down({0, 5});
    EXPECT_EQ(pad->currentTouch, 0);
    // Checked without a step in between: the press itself starts the repeat and lights the button.
    EXPECT_TRUE(Invoking("UpArrow"));
    EXPECT_TRUE(Lit("PressUpArrow"));
    EXPECT_FALSE(player()->UsingButton()); // the pad drives the arrow's action alone

    h.StepSeconds(0.5); // passes in the same quadrant start no second repeat
    // A second repeat running beside the first would push this past six.
    EXPECT_EQ(Count("up"), 6);
    EXPECT_EQ(Count("stop"), 0);

    // (6, 5) is wider than tall by one unit, just enough to leave the upper quadrant for the right
    // one.
    Drag({6, 5});
    h.Step();
    EXPECT_EQ(pad->currentTouch, 2);
    EXPECT_EQ(Count("stop"), 1);
    EXPECT_FALSE(Invoking("UpArrow"));
    EXPECT_FALSE(Lit("PressUpArrow"));
    EXPECT_TRUE(Invoking("RightArrow"));
    EXPECT_TRUE(Lit("PressRightArrow"));
    h.StepSeconds(0.2);
    EXPECT_GE(Count("right"), 2);

    Up();
    EXPECT_EQ(pad->currentTouch, CustomJoystick::NONE);
    EXPECT_EQ(Count("stop"), 2);
    EXPECT_EQ(events.back(), "stop");
    EXPECT_FALSE(Invoking("RightArrow"));
    EXPECT_FALSE(Lit("PressRightArrow"));
    // The count must stay the same over the next 0.3 s; a repeat that survived the lift would add
    // to it.
    const size_t after = events.size();
    h.StepSeconds(0.3);
    EXPECT_EQ(events.size(), after);
}

TEST_F(JoystickFixture, ASecondFingerDownLeavesNoRoutineBehindTheLift) {
    Down({0, 5});
    h.Step();
    // Pressed again with no lift in between, so a single Up has to end whatever both presses
    // started.
    Down({0, -5});
    h.Step();
    EXPECT_EQ(pad->currentTouch, 1);
    Up();
    EXPECT_FALSE(pad->IsPressing());
    h.StepSeconds(0.3);
    for (const char* move : {"UpArrow", "DownArrow", "RightArrow", "LeftArrow"})
        EXPECT_FALSE(Invoking(move)) << move;
    EXPECT_EQ(pad->currentTouch, CustomJoystick::NONE);
    EXPECT_EQ(events.back(), "stop");
}

TEST_F(JoystickFixture, HidingThePadWhileADirectionIsHeldLetsGoOfIt) {
    Down({5, 0});
    h.Step();
    // No lift and no step follow: deactivating the pad must release the arrow by itself, or the
    // player would go on moving with no finger down.
    controller()->customJoystick->SetActive(false);
    EXPECT_FALSE(Invoking("RightArrow"));
    EXPECT_EQ(events.back(), "stop");
    EXPECT_EQ(pad->currentTouch, CustomJoystick::NONE);
}

TEST_F(JoystickFixture, AFingerDownWhileAnotherObjectIsSelectedIsIgnored) {
    engine::EventSystem::SetSelectedObject(nullptr);
    auto d = At({0, 5});
    // Calls the pad directly, since the Down helper would select it first and defeat the test.
    pad->OnPointerDown(d);
    Drag({-5, 0});
    h.Step();
    EXPECT_EQ(pad->currentTouch, CustomJoystick::NONE);
    EXPECT_NEAR(pad->fingerPos.x, -5.0f, 1e-3f); // the drag still follows the finger
    Up();
    EXPECT_TRUE(events.empty()); // nothing held, nothing released
}

TEST_F(JoystickFixture, ARealFingerOnThePadHoldsAndSlides) {
    engine::Camera* eye = controller()->GetComponentInChildren<engine::Camera>();
    // Goes from pad space through the world to screen pixels with the controller's camera, so the
    // touch takes the same route as a real one.
    auto screen = [&](glm::vec2 local) {
        glm::vec3 p = eye->WorldToScreenPoint(pad->GetTransform()->TransformPoint({local, 0}));
        return glm::vec2(p.x, p.y);
    };
    // The pad's rectangle runs 150 canvas units each way from its centre.
    engine::Input::PointerDown(4, screen({0, 120}));
    h.Step();
    EXPECT_EQ(pad->currentTouch, 0);
    // Same pointer id as the press, so this is a slide of one finger, from the upper quadrant to
    // the left one.
    engine::Input::PointerMove(4, screen({-120, 0}));
    h.Step(2);
    EXPECT_EQ(pad->currentTouch, 3);
    engine::Input::PointerUp(4, screen({-120, 0}));
    h.Step();
    EXPECT_EQ(pad->currentTouch, CustomJoystick::NONE);
    // One stop when the slide lets go of up, one when the lift lets go of left.
    EXPECT_EQ(Count("stop"), 2);
    EXPECT_GE(Count("left"), 1);
}

TEST_F(JoystickFixture, EveryControllerCarriesAPadThatItHidesAtStart) {
    for (const std::string name :
         {"Gamepad1", "Gamepad2", "Gamepad3", "Gamepad4", "Special1", "Special2", "Special3", "Special4"}) {
        engine::GameObject* o = h.Instantiate("Gamepads/" + name, h.Find("Player"));
        ASSERT_NE(o, nullptr) << name;
        // The pad is hidden at start, which needs a step to run after instantiation.
        h.Step();
        auto* c = o->GetComponent<Character>();
        ASSERT_TRUE(c->customJoystick) << name;
        EXPECT_FALSE(c->customJoystick->ActiveSelf()) << name;
        // Passing true includes inactive objects; the pad is hidden by now and would otherwise be
        // missed.
        auto* joystick = c->customJoystick->GetComponentInChildren<CustomJoystick>(true);
        ASSERT_NE(joystick, nullptr) << name;
        // The pad must refer to the controller it came with, not to the one the player already
        // uses.
        EXPECT_EQ(joystick->character.Get(), c) << name;
        engine::Object::Destroy(o);
    }
}
