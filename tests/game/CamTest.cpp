/*
 * Runs the game scene in a test harness and checks which camera a shake works on, how each shake
 * moves it, and when hint objects appear, move or go. CamFixture starts the scene afresh for each
 * test; the tests then change the game's state or swap controllers, step frames and compare the
 * result. Shakes are judged by one number, the distance of the camera from its base in local
 * space, so a controller that moves does not count as a shake. Tweens advance with the harness's
 * steps, so a reading needs a step before it.
 */
#include "Links.h"

#include "Src/Scripts/CTA.h"
#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Character.h"

#include "engine/animation/constraints/LookAtConstraint.h"
#include "engine/animation/tween/Tweens.h"
#include "engine/core/TemplateParser.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/Harness.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Holvane;
using game_test::Links;
using States = Game::States;

namespace {

struct CamFixture : ::testing::Test {
    engine::test::Harness h;
    Game* game = nullptr;

    void SetUp() override {
        // Level 3 is the first to show the pad's marker.
        game = game_test::StartGameScene(h, {.level = 3, .referenceScreen = true});
        ASSERT_NE(game, nullptr);
        ASSERT_NE(cam(), nullptr);
        ASSERT_NE(player()->character.Get(), nullptr);
    }

    Player* player() const { return h.Find("Player")->GetComponent<Player>(); }
    Cam* cam() const { return Links::Cam(); }
    engine::Camera* PadCamera() const {
        return player()->character->GetComponentInChildren<engine::Camera>();
    }
    float Offset() const {
        return glm::distance(cam()->hvCamera->GetTransform()->LocalPosition(), cam()->BasePos());
    }
    // The largest offset from the base seen while stepping `seconds`.
    float MaxOffsetOver(double seconds) {
        // Each round steps before it measures, so the offset at the moment of the call is left
        // out. The peak is kept because a single reading of a shake may be near zero. With a step
        // of 0.04, a call for 0.1 makes three steps, at t = 0, 0.04 and 0.08.
        float most = 0.0f;
        for (double t = 0; t < seconds; t += h.Dt()) {
            h.Step();
            most = std::max(most, Offset());
        }
        return most;
    }
    // An enemy on the laser, taken, with the controller locked on it by a pan's end.
    Enemy* HoldEnemy() {
        game->map()->GetGameObject()->SetActive(false);
        const engine::Transform* laser = player()->AimLine()->GetTransform();
        auto* body = engine::GameObject::Create("Held");
        body->SetTag("Enemy");
        body->AddComponent<engine::SphereCollider>();
        auto* enemy = body->AddComponent<Enemy>();
        body->GetTransform()->SetPosition(laser->Position() + laser->Forward() * 6.0f);
        // The enemy gets a step of its own before the touch starts. Down, move and up are then
        // split by steps so that they do not fall into one frame; moving by one pixel makes it a
        // pan that hardly turns the aim.
        h.Step();
        engine::Input::PointerDown(0, {600, 1300});
        h.Step();
        engine::Input::PointerMove(0, {601, 1300});
        h.Step();
        engine::Input::PointerUp(0, {601, 1300});
        h.Step(2);
        return enemy;
    }
};

TEST_F(CamFixture, FollowsTheControllersCameraThroughMapLoadsAndSpecialSwaps) {
    EXPECT_EQ(cam()->hvCamera.Get(), PadCamera());
    EXPECT_EQ(cam()->BasePos(), PadCamera()->GetTransform()->LocalPosition());

    // A Ref turns false once its object is destroyed. The swap does this within the call, before a
    // step, so Cam must have taken the new camera by then or it would have nothing to shake.
    engine::Ref<engine::Camera> before = cam()->hvCamera;
    player()->ChangeCharacterSpecial(player()->Special3);
    EXPECT_FALSE(before);
    ASSERT_NE(cam()->hvCamera.Get(), nullptr);
    EXPECT_EQ(cam()->hvCamera.Get(), PadCamera());

    // The new camera's own base: moved in the swapped-in controller before the next change.
    PadCamera()->GetTransform()->SetLocalPosition({0.5f, 2.0f, -3.0f});
    player()->ChangeCharacterSpecial(player()->Special1);
    EXPECT_EQ(cam()->BasePos(), PadCamera()->GetTransform()->LocalPosition());

    game->SetState(States::Playing);
    game->SetState(States::Home);
    h.Step();
    EXPECT_EQ(cam()->hvCamera.Get(), PadCamera());
    cam()->CamShakeLight();
    EXPECT_GT(MaxOffsetOver(0.15), 0.0f);
}

TEST_F(CamFixture, TakesTheControllersFirstCameraThatIsOnSkippingSwitchedOffAndHiddenOnes) {
    // Depth first, a switched-off camera and one on a hidden object come before the one in use.
    auto pad = engine::TemplateParser::ParseText(R"({"name": "Pad",
        "components": [{"type": "Character"}, {"type": "LookAtConstraint", "enabled": false},
                       {"type": "Animator"}],
        "children": [
            {"name": "Off", "components": [{"type": "Camera", "enabled": false}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Camera"}]},
            {"name": "Rig", "children": [{"name": "On", "transform": {"position": [0, 2, -3]},
                                          "components": [{"type": "Camera"}]}]},
            {"name": "Laser", "components": [{"type": "LineRenderer"}]}]})",
                                                 "Pad", "Pad.json");
    ASSERT_NE(pad, nullptr);
    player()->ChangeCharacterSpecial(pad);
    engine::GameObject* on = player()->character->GetGameObject()->FindChild("Rig/On");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(cam()->hvCamera.Get(), on->GetComponent<engine::Camera>());
    EXPECT_EQ(cam()->BasePos(), glm::vec3(0, 2, -3));
}

TEST_F(CamFixture, EachPresetShakesForItsTimeWithinItsStrengthAndEndsAtTheBase) {
    struct Case {
        std::function<void(Cam*)> shake;
        double duration;
        float strength;
    };
    const Case cases[] = {
        {&Cam::CamShakeMini, 0.1, 0.05f},
        {&Cam::CamShakeLight, 0.2, 0.2f},
        {&Cam::CamShakeHeavy, 0.5, 0.5f},
    };
    const glm::vec3 base = cam()->BasePos();
    for (const Case& c : cases) {
        engine::Transform* t = cam()->hvCamera->GetTransform();
        c.shake(cam());
        // The measuring stops two steps short of the end, so the tween must still be running. The
        // four steps after it pass the end by about two, which leaves room for rounding in the
        // frame times.
        const float most = MaxOffsetOver(c.duration - 2 * h.Dt());
        EXPECT_TRUE(engine::Tweens::IsTweening(t)) << c.duration;
        // The lower bound asks for a movement in keeping with the preset. The upper one is the
        // root of 3, about 1.732, rounded up: for the heavy shake, 0.5 on all three axes gives
        // 0.866, under the limit of 0.875.
        EXPECT_GT(most, c.strength * 0.2f) << c.duration;
        EXPECT_LE(most, c.strength * 1.75f) << c.duration; // within the strength on each axis
        h.Step(4);
        EXPECT_FALSE(engine::Tweens::IsTweening(t)) << c.duration;
        // The end must put the base back exactly. A small rest would carry over into the next
        // case, which is measured against the same base.
        EXPECT_EQ(t->LocalPosition(), base) << c.duration;
    }
}

TEST_F(CamFixture, AMiniShakeOverAHeavyOneEndsFirstAndTheHeavyGoesOnToTheBase) {
    const glm::vec3 base = cam()->BasePos();
    engine::Transform* t = cam()->hvCamera->GetTransform();
    // The screens' own tweens (the home screen's shine) run beside the shakes.
    const size_t others = engine::Tweens::RunningCount();
    // Heavy runs from 0 to 0.5 and mini from 0.1 to 0.2. The tweens are counted at 0.1 with both
    // running and at 0.22 with one left, the offset is measured from there to 0.42, and at 0.57
    // both are over.
    cam()->CamShakeHeavy();
    h.StepSeconds(0.1);
    cam()->CamShakeMini();
    EXPECT_EQ(engine::Tweens::RunningCount(), others + 2u);
    h.StepSeconds(0.12);
    EXPECT_EQ(engine::Tweens::RunningCount(), others + 1u); // the mini one is done, the heavy one shakes on
    EXPECT_GT(MaxOffsetOver(0.2), 0.05f);
    h.StepSeconds(0.15);
    EXPECT_FALSE(engine::Tweens::IsTweening(t));
    EXPECT_EQ(t->LocalPosition(), base);
}

TEST_F(CamFixture, AShakeWithNoControllerCameraLogsAndAShakenCameraSwappedOutEndsQuietly) {
    cam()->CamShakeHeavy();
    h.Step(3);
    player()->ChangeCharacterSpecial(player()->Special2); // the shaken camera goes with its controller
    // 0.6 seconds is more than the heavy shake's 0.5, so its end also falls after its camera is
    // gone. The new camera must take over none of the movement.
    h.StepSeconds(0.6);
    EXPECT_EQ(PadCamera()->GetTransform()->LocalPosition(), cam()->BasePos());

    cam()->hvCamera = nullptr;
    cam()->CamShakeMini();
    EXPECT_TRUE(h.Log().Contains(engine::LogLevel::Warning, "[Cam] no controller camera to shake"));
}

TEST_F(CamFixture, AnEnemysLandedAttackShakesTheCameraHard) {
    game->SetState(States::Playing);
    h.StepSeconds(2.1);
    // No laser once landed: the step's enemy walks up to the controller and hits.
    player()->SetEnabled(false);
    player()->LoseTarget();
    float before = 0.0f;
    // The limit turns an attack that never lands into a failed ASSERT instead of an endless loop.
    // Each round steps and then measures, so the step in which the game is lost still counts as
    // quiet: the shake's first movement may show only from the next step on.
    for (int i = 0; i < 3000 && game->state() == States::Playing; ++i) {
        h.Step();
        before = std::max(before, Offset());
    }
    ASSERT_EQ(game->state(), States::Lose);
    EXPECT_LT(before, 1e-5f);
    const float most = MaxOffsetOver(0.5);
    EXPECT_GT(most, 0.1f);
    EXPECT_LE(most, 0.5f * 1.75f) << "the heavy shake";
    h.StepSeconds(0.2);
    EXPECT_EQ(cam()->hvCamera->GetTransform()->LocalPosition(), cam()->BasePos());
}

TEST_F(CamFixture, TheControllersHintShowsWhileAnEnemyIsHeldAndGoesWhenPlayEnds) {
    // Map2 shows the controller's first marker from its start, while the game is at Home.
    engine::Ref<engine::GameObject> marker = player()->character->CTAs.at(0);
    ASSERT_TRUE(marker);
    ASSERT_TRUE(marker->ActiveSelf());
    ASSERT_NE(marker->GetComponent<CTA>(), nullptr);
    // A plain pointer into the marker, good only while the marker lives. The marker is therefore
    // asserted again before hint is used in the new state, and hint is left alone after Win.
    engine::GameObject* hint = marker->Child(0);
    EXPECT_FALSE(hint->ActiveSelf());

    game->SetState(States::Playing);
    h.StepSeconds(2.1);
    ASSERT_TRUE(marker); // Playing keeps it
    EXPECT_FALSE(hint->ActiveSelf());
    HoldEnemy();
    ASSERT_NE(player()->Target(), nullptr);
    EXPECT_TRUE(player()->LookAt()->Enabled());
    EXPECT_TRUE(hint->ActiveSelf());
    player()->LoseTarget();
    h.Step();
    EXPECT_FALSE(hint->ActiveSelf());

    game->SetState(States::Win);
    h.Step();
    EXPECT_FALSE(marker);
}

TEST_F(CamFixture, HintsGoAtEveryStateButPlaying) {
    for (States state : {States::Playing, States::Home, States::Lose, States::Win}) {
        auto* hintObject = engine::GameObject::Create("Hint");
        engine::GameObject::Create("Arrow", hintObject);
        hintObject->AddComponent<CTA>();
        engine::Ref<engine::GameObject> held(hintObject);
        game->SetState(state);
        h.Step();
        EXPECT_EQ(static_cast<bool>(held), state == States::Playing) << static_cast<int>(state);
        // Removes the one hint that outlives its round, the one of Playing, so that each state is
        // tried with just its own.
        if (held) engine::Object::Destroy(hintObject);
    }
}

TEST_F(CamFixture, AMapHintOnTheControllerMovesToTheControllerTheMapLoadBuilds) {
    Character* old = player()->character.Get();
    auto* hintObject = engine::GameObject::Create("MapHint");
    // Kept off until isInCharacter is set, so that the component does not wake before it has the
    // flag. Switching the object on then wakes it, and it joins the controller at once, without a
    // step.
    hintObject->SetActive(false);
    engine::GameObject::Create("Arrow", hintObject);
    hintObject->GetTransform()->SetPosition(old->GetTransform()->Position() + glm::vec3(0, 1, 0));
    hintObject->AddComponent<CTA>()->isInCharacter = true;
    hintObject->SetActive(true);
    ASSERT_EQ(hintObject->Parent(), old->GetGameObject());
    const glm::vec3 local = hintObject->GetTransform()->LocalPosition();

    engine::Ref<engine::GameObject> held(hintObject);
    player()->CharacterInstance(game->map()); // what a map load does after the map's objects woke
    h.Step();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Parent(), player()->character->GetGameObject());
    EXPECT_EQ(held->GetTransform()->LocalPosition(), local);

    // Made before the run's first controller: it joins the first one built, where it stands.
    player()->character = nullptr;
    auto* early = engine::GameObject::Create("EarlyHint");
    early->SetActive(false);
    early->GetTransform()->SetPosition({3, 4, 5});
    early->AddComponent<CTA>()->isInCharacter = true;
    early->SetActive(true);
    ASSERT_EQ(early->Parent(), nullptr);
    player()->CharacterInstance(game->map());
    EXPECT_EQ(early->Parent(), player()->character->GetGameObject());
    // Here the world position is what stays, not the local one. It is compared with a tolerance
    // because joining a parent recomputes the local position, which rounds.
    EXPECT_LT(glm::distance(early->GetTransform()->Position(), glm::vec3(3, 4, 5)), 1e-4f);
}

} // namespace
