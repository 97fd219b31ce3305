/*
 * Tests two UI widgets on hand-built object trees: a gear lever that travels between numbered
 * positions, and a joystick driven by pointer events. Each fixture creates the children or links
 * its widget needs, subscribes to the widget's event and collects the reports in a vector. Tests
 * then compare that vector with where the parts stand on screen. Stepping the harness in small
 * amounts lets them catch the lever partway along its route.
 */
#include "Src/Packages/UiGear/UiGear.h"
#include "Src/Packages/UiJoystick/UiJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using Holvane::UiGear;
using Holvane::UiJoystick;

namespace {

glm::vec3 At(GameObject* object) { return object->GetTransform()->Position(); }

// An H: neutral "0" in the middle column; odd gears on the top row, even on the bottom.
class UiGearTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("Gear");
        GameObject* positions = GameObject::Create("GPositions", root);
        // The index is the gear number, and the tests rely on these places: 2 is at (-100, -100),
        // 3 at (0, 100) and 6 at (100, -100).
        const glm::vec2 places[] = {{0, 0},    {-100, 100}, {-100, -100}, {0, 100},
                                    {0, -100}, {100, 100},  {100, -100}};
        for (int i = 0; i < 7; ++i) {
            GameObject* b = GameObject::Create(std::to_string(i), positions);
            b->AddComponent<engine::Button>();
            b->GetTransform()->SetLocalPosition({places[i], 0.0f});
        }
        lever = GameObject::Create("ILever", root);
        lever->AddComponent<engine::UiImage>();
        GameObject* kmh = GameObject::Create("IKmh", root);
        kmh->AddComponent<engine::UiImage>();
        GameObject::Create("TKmh", kmh)->AddComponent<engine::Text>();
        // Added after its children because UiGear looks them up by name as it is added; a child
        // created later would be reported as missing.
        gear = root->AddComponent<UiGear>();
        gear->onChange().Subscribe([this](int g) { gears.push_back(g); });
        // The subscription is already in place, and the tests expect an empty list at their start,
        // so Reset must not raise a change.
        gear->Reset();
    }

    engine::Button* Position(int i) const {
        return root->FindChild("GPositions/" + std::to_string(i))->GetComponent<engine::Button>();
    }

    // Steps of 0.01 seconds make waits such as 0.05 and 0.07 come out as whole numbers of steps.
    engine::test::Harness h{0.01};
    GameObject* root = nullptr;
    GameObject* lever = nullptr;
    UiGear* gear = nullptr;
    std::vector<int> gears;
};

TEST_F(UiGearTest, SameColumnIsOneLegAndAColumnChangeGoesThroughNeutral) {
    gear->SetLeverPosition(3);
    EXPECT_EQ(gears, std::vector<int>{3}); // raised at once, before the knob arrives
    h.StepSeconds(0.12);
    EXPECT_NEAR(At(lever).y, 100.0f, 1e-3f);

    // The route is (0, 100), (0, 0), (100, 0), (100, -100). The checks at 0.05, 0.15 and 0.25
    // seconds fall inside the first, second and third leg, and by 0.32 the lever has arrived.
    gear->SetLeverPosition(6);
    EXPECT_EQ(gears, (std::vector<int>{3, 6}));
    h.StepSeconds(0.05); // first leg: down towards the neutral row, same column
    // An exact comparison: the first leg may not move the lever sideways at all.
    EXPECT_EQ(At(lever).x, 0.0f);
    EXPECT_GT(At(lever).y, 0.0f);
    EXPECT_LT(At(lever).y, 100.0f);
    h.StepSeconds(0.1); // second leg: across the neutral row
    EXPECT_NEAR(At(lever).y, 0.0f, 1e-3f);
    EXPECT_GT(At(lever).x, 0.0f);
    EXPECT_LT(At(lever).x, 100.0f);
    h.StepSeconds(0.1); // third leg under way
    EXPECT_NEAR(At(lever).x, 100.0f, 1e-3f);
    EXPECT_GT(At(lever).y, -100.0f);
    h.StepSeconds(0.07);
    EXPECT_NEAR(At(lever).y, -100.0f, 1e-3f);
}

TEST_F(UiGearTest, ClicksReportAndOutOfRangePositionsDoNothing) {
    Position(2)->Press();
    EXPECT_EQ(gears, std::vector<int>{2});
    // Valid positions are 1 to 6. Neutral 0 and 7 raise nothing and don't disturb the move under
    // way, so the lever still reaches gear 2 below.
    gear->SetLeverPosition(0);
    gear->SetLeverPosition(7);
    EXPECT_EQ(gears, std::vector<int>{2});
    h.StepSeconds(0.5);
    EXPECT_NEAR(At(lever).x, -100.0f, 1e-3f);
    gear->Reset();
    // No step follows Reset, so the lever must jump back to neutral instead of travelling there.
    EXPECT_EQ(At(lever), At(Position(0)->GetGameObject()));
}

TEST_F(UiGearTest, ReadOutStartsHiddenAndShowsTheSpeed) {
    GameObject* kmh = root->FindChild("IKmh");
    EXPECT_FALSE(kmh->ActiveSelf());
    gear->SetKmh(120);
    EXPECT_TRUE(kmh->ActiveSelf());
    EXPECT_EQ(kmh->FindChild("TKmh")->GetComponent<engine::Text>()->GetText(), "120");
}

TEST(UiGearSetUpTest, MissingPartIsLoggedAndStopsTheSetUp) {
    engine::test::Harness h;
    GameObject* root = GameObject::Create("Gear");
    GameObject::Create("GPositions", root);
    UiGear* gear = root->AddComponent<UiGear>();
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Error, "Gear do not have object ILever"));
    // These calls have nothing to compare. They must simply return although the set-up stopped
    // early and the parts were never found.
    gear->SetLeverPosition(1);
    gear->Reset();
    gear->SetKmh(3);
}

class UiJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Built inactive so that the links are set before the creation step, as level data does.
        GameObject* root = GameObject::Create("Joystick");
        root->SetActive(false);
        bg = GameObject::Create("Bg", root);
        point = GameObject::Create("Point", root);
        joystick = root->AddComponent<UiJoystick>();
        joystick->iBg = bg->AddComponent<engine::UiImage>();
        joystick->iPoint = point->AddComponent<engine::UiImage>();
        root->SetActive(true);
        joystick->onMove().Subscribe([this](engine::Vector2 v, UiJoystick::e_Action a) {
            moves.push_back({v, a});
        });
    }
    void TearDown() override {
        // The screen size is global and one test changes it, so it is put back for whichever test
        // runs next.
        engine::Screen::SetSize(engine::Screen::ReferenceWidth, engine::Screen::ReferenceHeight);
    }

    // Down, a first step of one pixel that begins the pan, then a move `dx` further right.
    void Drag(float dx) {
        // Each pointer event gets a step of its own, so the joystick sees press, start and move
        // one after another. The pointer stays down afterwards; the caller releases it.
        engine::Input::PointerDown(0, {500, 500});
        h.Step();
        engine::Input::PointerMove(0, {501, 500});
        h.Step();
        // Counted from 501, where the pan begins, so the joystick's offset is exactly dx.
        engine::Input::PointerMove(0, {501 + dx, 500});
        h.Step();
    }

    struct Move {
        engine::Vector2 v;
        UiJoystick::e_Action action;
    };
    engine::test::Harness h;
    GameObject* bg = nullptr;
    GameObject* point = nullptr;
    UiJoystick* joystick = nullptr;
    std::vector<Move> moves;
};

TEST_F(UiJoystickTest, OffsetIsNormalisedToTheScreenScaledRadius) {
    // This size makes the radius exactly 100, so a drag of 50 must report 0.5.
    engine::Screen::SetSize(624, 1344);
    EXPECT_FLOAT_EQ(joystick->GetMaxDistance(), 100.0f);
    EXPECT_FALSE(bg->ActiveSelf());
    Drag(50);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].action, UiJoystick::e_Action::BEGAN);
    EXPECT_EQ(moves[0].v, engine::Vector2(0.0f));
    EXPECT_EQ(moves[1].action, UiJoystick::e_Action::EXECUTING);
    EXPECT_NEAR(moves[1].v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(moves[1].v.y, 0.0f, 1e-5f);
    EXPECT_TRUE(bg->ActiveSelf());
    // The base appears where the pan began, at 501, not where the finger first touched, at 500.
    EXPECT_EQ(At(bg), glm::vec3(501, 500, 0));
    EXPECT_EQ(At(point), glm::vec3(551, 500, 0));

    engine::Input::PointerUp(0, {551, 500});
    h.Step();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[2].action, UiJoystick::e_Action::ENDED);
    // The end of a drag repeats the last offset instead of reporting zero.
    EXPECT_NEAR(moves[2].v.x, 0.5f, 1e-5f);
    EXPECT_FALSE(bg->ActiveSelf());
}

TEST_F(UiJoystickTest, FloatingBaseIsDraggedAndStaticBaseIsNot) {
    // The radius is 200 here. The finger ends at 801, 300 from the base at 501, so the base is
    // pulled along to 601 and the offset becomes 200 / 200 = 1.
    Drag(300);
    EXPECT_NEAR(moves.back().v.x, 1.0f, 1e-5f);
    EXPECT_NEAR(At(bg).x, 601.0f, 1e-3f); // 200 behind the finger
    EXPECT_NEAR(At(point).x, 801.0f, 1e-3f);
    // The same pointer has to be released before the next Drag can press it again.
    engine::Input::PointerUp(0, {801, 500});
    h.Step();

    joystick->isStatic = true;
    moves.clear();
    // The base now stays at 501, so the offset is 300 / 200 = 1.5, while the knob is drawn at 501
    // + 200 = 701.
    Drag(300);
    EXPECT_NEAR(moves.back().v.x, 1.5f, 1e-5f); // not clamped
    EXPECT_NEAR(At(bg).x, 501.0f, 1e-3f);
    EXPECT_NEAR(At(point).x, 701.0f, 1e-3f); // the knob stays on the radius
}

TEST_F(UiJoystickTest, InactiveJoystickRaisesNothing) {
    Drag(50);
    joystick->GetGameObject()->SetActive(false);
    // Cleared after switching off, so the test judges the release alone and not what deactivation
    // may have raised.
    moves.clear();
    engine::Input::PointerUp(0, {551, 500});
    h.Step();
    EXPECT_TRUE(moves.empty());
}

} // namespace
