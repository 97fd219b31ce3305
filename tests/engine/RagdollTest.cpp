#include "engine/animation/rig/RagdollLayout.h"
#include "engine/animation/rig/RigBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

std::map<std::string, const RagdollBone*> ByName(const std::vector<RagdollBone>& bones) {
    std::map<std::string, const RagdollBone*> out;
    for (const auto& b : bones)
        out[b.part->Name()] = &b;
    return out;
}

} // namespace

TEST(RagdollLayoutTest, HumanoidBodiesHangFromTheNearestBodyAboveWithHandsAndFeetRiding) {
    test::Harness h;
    GameObject* rig = RigBuilder::Build("Rigs/Humanoid");
    ASSERT_TRUE(rig);
    auto bones = RagdollLayout::Read(*rig->GetTransform());
    auto named = ByName(bones);
    struct Case {
        const char* part;
        const char* above; // "" for the root body
        float mass;
        std::vector<std::string> shapes;
    };
    const Case cases[] = {
        {"Pelvis", "", 10, {"Pelvis"}},
        {"Spine", "Pelvis", 12, {"Spine"}},
        {"Head", "Spine", 4, {"Head"}},
        {"ArmL", "Spine", 2, {"ArmL"}},
        {"ForearmL", "ArmL", 1.5f, {"ForearmL", "HandL"}},
        {"ArmR", "Spine", 2, {"ArmR"}},
        {"ForearmR", "ArmR", 1.5f, {"ForearmR", "HandR"}},
        {"LegL", "Pelvis", 5, {"LegL"}},
        {"ShinL", "LegL", 3, {"ShinL", "FootL"}},
        {"LegR", "Pelvis", 5, {"LegR"}},
        {"ShinR", "LegR", 3, {"ShinR", "FootR"}},
    };
    ASSERT_EQ(bones.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        ASSERT_TRUE(named.contains(c.part));
        const RagdollBone& b = *named[c.part];
        EXPECT_EQ(b.mass, c.mass);
        const std::string above = b.parent >= 0 ? bones[static_cast<size_t>(b.parent)].part->Name() : "";
        EXPECT_EQ(above, c.above);
        std::vector<std::string> shapes;
        for (const auto& s : b.shapes)
            shapes.push_back(s->Name());
        EXPECT_EQ(shapes, c.shapes);
    }
    // Parents come first, so bodies can be made in order.
    for (size_t i = 0; i < bones.size(); ++i)
        EXPECT_LT(bones[i].parent, static_cast<int>(i));
}

TEST(RagdollLayoutTest, JointsSitAtThePartsOriginTwistAlongTheLimbAndAgreeInBothBodies) {
    test::Harness h;
    GameObject* rig = RigBuilder::Build("Rigs/Humanoid");
    // A placed, turned rig: the joints are relative, so the layout is the same.
    rig->GetTransform()->SetPositionAndRotation({3, 0, -2}, Math::Euler(0, 70, 0));
    auto bones = RagdollLayout::Read(*rig->GetTransform());
    auto named = ByName(bones);

    const RagdollJoint& hip = named["LegL"]->joint;
    ExpectNear(hip.anchorInParent, {-0.1f, -0.06f, 0.0f});
    ExpectNear(hip.frameInSelf * Math::Right(), {0, -1, 0});   // down the thigh
    ExpectNear(hip.frameInParent * Math::Right(), {0, -1, 0}); // the pelvis is upright
    EXPECT_EQ(hip.swing, 60.0f);
    EXPECT_EQ(hip.twist, 15.0f);
    ExpectNear(named["Spine"]->joint.frameInSelf * Math::Right(), {0, 1, 0});

    for (const RagdollBone& b : bones) {
        if (b.parent < 0) continue;
        SCOPED_TRACE(b.part->Name());
        Transform* above = bones[static_cast<size_t>(b.parent)].part.Get();
        ExpectNear(above->TransformPoint(b.joint.anchorInParent), b.part->Position());
        const glm::quat inParent = above->Rotation() * b.joint.frameInParent;
        const glm::quat inSelf = b.part->Rotation() * b.joint.frameInSelf;
        EXPECT_LT(Math::Angle(inParent, inSelf), 0.01f);
    }
}
