// The beam reads at a glance: red with a red dot on the enemy it holds, a bright neutral
// colour with no dot once a swipe has aimed it at the empty sky.
#include "Links.h"

#include "Src/Scripts/Enemy.h"
#include "Src/Scripts/Player/Character.h"
#include "Src/Scripts/Player/LaserDot.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Holvane;

TEST(LaserLook, TheDotMarksTheHeldEnemyInTheBeamsRedAndGoesWithNothingToMeet) {
    engine::test::Harness h;
    Game* game = game_test::StartGameScene(h, {.level = 1, .referenceScreen = true, .playSeconds = 2.5});
    ASSERT_NE(game, nullptr);
    Player* p = h.Find("Player")->GetComponent<Player>();
    Enemy* held = p->Target();
    ASSERT_NE(held, nullptr) << "the first enemy stands under the laser at landing";
    LaserDot* look = p->character->GetComponentInChildren<LaserDot>();
    ASSERT_NE(look, nullptr);
    engine::GameObject* dot = look->dot.Get();
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->ActiveInHierarchy());
    EXPECT_LT(glm::distance(dot->GetTransform()->Position(), held->GetTransform()->Position()), 2.0f);
    const engine::Color red = dot->GetComponent<engine::MeshRenderer>()->GetMaterial()->color;
    EXPECT_GT(red.r, 0.8f);
    EXPECT_LT(red.g, 0.4f);
    // Thicker than the bare multiplier along its whole length.
    const engine::LineRenderer* beam = p->AimLine();
    EXPECT_GE(beam->widthMultiplier * beam->widthCurve.Evaluate(0.0f), 0.08f);

    // A long drag upwards aims the laser over the enemy into the sky.
    engine::Input::PointerDown(0, {624, 1200});
    h.Step();
    for (int i = 1; i <= 20; ++i) {
        engine::Input::PointerMove(0, {624, 1200.0f + 30.0f * i});
        h.Step();
    }
    engine::Input::PointerUp(0, {624, 1800});
    h.Step(2);
    EXPECT_EQ(p->Target(), nullptr);
    engine::RaycastHit hit;
    const engine::Transform* aim = beam->GetTransform();
    const bool meets = engine::Physics::Raycast(aim->Position(), aim->Forward(), hit, 35.0f);
    EXPECT_FALSE(dot->ActiveInHierarchy()) << "nothing to meet in the sky; the ray meets "
                                           << (meets ? hit.collider->GetGameObject()->Name() : "nothing")
                                           << " pitch " << p->character->GetTransform()->LocalEulerAngles().x;
    const engine::Color neutral = beam->colorGradient.Evaluate(0.0f);
    EXPECT_GT(neutral.r + neutral.g + neutral.b, 2.6f) << "bright";
    EXPECT_LT(std::abs(neutral.r - neutral.b), 0.15f) << "neutral";
}
