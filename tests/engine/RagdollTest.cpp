/*
 * Tests the ragdoll in two stages: the layout read from a rig's parts, and the bodies and
 * colliders made from it at run time. Layout tests build the humanoid directly and compare bones,
 * masses, shapes and joint frames with fixed tables. Runtime tests instantiate a template with
 * rig, animator and ragdoll, switch the ragdoll on and off, and check that control passes from the
 * animator to the bodies and back. Bones refer to their parents by index in the list, so the
 * list's order matters.
 */
#include "engine/animation/rig/Ragdoll.h"
#include "engine/animation/animator/Animator.h"
#include "engine/animation/rig/RagdollLayout.h"
#include "engine/animation/rig/RigBuilder.h"
#include "engine/animation/rig/RigPart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateParser.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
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

// The pointers lead into the given vector, so it must outlive the map and must not grow meanwhile.
// If two parts shared a name, the later one would win.
std::map<std::string, const RagdollBone*> ByName(const std::vector<RagdollBone>& bones) {
    std::map<std::string, const RagdollBone*> out;
    for (const auto& b : bones)
        out[b.part->Name()] = &b;
    return out;
}

// A humanoid placed by a template with its animator and its ragdoll.
std::shared_ptr<Template> Hero(bool ragdollOn) {
    // The flag is spliced in as a JSON boolean, so one template text serves both the ragdoll that
    // is switched on later and the one that is on from the start.
    return TemplateParser::ParseText(R"({"name": "Hero", "components": [
      {"type": "Rig", "fields": {"description": "Rigs/Humanoid"}},
      {"type": "Animator", "fields": {"controller": "Animations/Humanoid/Controller"}},
      {"type": "Ragdoll", "fields": {"active": )" +
                                         std::string(ragdollOn ? "true" : "false") + "}}]}",
                                     "Hero", "Hero.json");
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
    // Eleven bodies. A hand or foot has no row of its own: its shape is listed with the forearm or
    // shin that carries it, after that part's own shape.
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
    // Equal counts, together with finding each name below, mean that there are no extra bodies.
    ASSERT_EQ(bones.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        ASSERT_TRUE(named.contains(c.part));
        const RagdollBone& b = *named[c.part];
        EXPECT_EQ(b.mass, c.mass);
        // A negative parent marks the root body, which matches the empty name in the table.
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
    // The anchor is given in the parent's local space: where the thigh begins, seen from the
    // pelvis.
    ExpectNear(hip.anchorInParent, {-0.1f, -0.06f, 0.0f});
    // The joint twists about the X axis of its frame, so rotating Right by the frame gives the
    // direction of the limb. It points down for the thigh and up for the spine.
    ExpectNear(hip.frameInSelf * Math::Right(), {0, -1, 0});   // down the thigh
    ExpectNear(hip.frameInParent * Math::Right(), {0, -1, 0}); // the pelvis is upright
    EXPECT_EQ(hip.swing, 60.0f);
    EXPECT_EQ(hip.twist, 15.0f);
    ExpectNear(named["Spine"]->joint.frameInSelf * Math::Right(), {0, 1, 0});

    for (const RagdollBone& b : bones) {
        // The root body hangs from nothing and has no joint to compare.
        if (b.parent < 0) continue;
        SCOPED_TRACE(b.part->Name());
        Transform* above = bones[static_cast<size_t>(b.parent)].part.Get();
        // Taken to world space through the parent, the anchor must land on the part's own origin.
        // An anchor left in world coordinates would fail here, because the rig has been moved and
        // turned.
        ExpectNear(above->TransformPoint(b.joint.anchorInParent), b.part->Position());
        // Both bodies describe the same joint frame, each in its own space. If the two world
        // rotations differed, the joint would start out bent.
        const glm::quat inParent = above->Rotation() * b.joint.frameInParent;
        const glm::quat inSelf = b.part->Rotation() * b.joint.frameInSelf;
        EXPECT_LT(Math::Angle(inParent, inSelf), 0.01f);
    }
}

TEST(RagdollTest, SwitchingOnMakesBodiesAndShapedCollidersAndSwitchingOffRestoresTheAnimatedRig) {
    test::Harness h{0.02};
    GameObject* rig = Object::Instantiate(Hero(false));
    ASSERT_TRUE(rig);
    auto* animator = rig->GetComponent<Animator>();
    auto* ragdoll = rig->GetComponent<Ragdoll>();
    // Gives an inactive ragdoll a step in which it could wrongly create bodies.
    h.Step();
    EXPECT_TRUE(rig->GetComponentsInChildren<Rigidbody>().empty()); // inactive until switched on

    Transform* shin = rig->FindChild("Pelvis/LegL/ShinL")->GetTransform();
    // Remembered before the bodies take over, to compare with the pose after switching off.
    const glm::vec3 shinRest = shin->LocalPosition();
    ragdoll->SetRagdollActive(true);
    EXPECT_TRUE(animator->IsStopped());
    // One body for each bone. Hands and feet get colliders but no Rigidbody, which is why the
    // counts agree.
    EXPECT_EQ(rig->GetComponentsInChildren<Rigidbody>().size(), ragdoll->Bones().size());
    for (const RagdollBone& b : ragdoll->Bones())
        EXPECT_EQ(b.part->GetGameObject()->GetComponent<Rigidbody>()->Mass(), b.mass) << b.part->Name();
    struct Case {
        const char* part;
        const char* collider;
        glm::vec3 size; // box: size; sphere: radius in x; capsule: radius, height, axis
    };
    // Covers the three collider types, and includes a foot and a hand, whose colliders sit on the
    // riding part itself and not on the body that carries it.
    const Case cases[] = {
        {"Pelvis", "BoxCollider", {0.34f, 0.18f, 0.2f}},
        {"Pelvis/Spine/Head", "SphereCollider", {0.13f, 0, 0}},
        {"Pelvis/LegL", "CapsuleCollider", {0.075f, 0.46f, 1}},
        {"Pelvis/LegL/ShinL/FootL", "BoxCollider", {0.1f, 0.06f, 0.22f}},
        {"Pelvis/Spine/ArmR/ForearmR/HandR", "SphereCollider", {0.05f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        GameObject* go = rig->FindChild(c.part);
        const auto colliders = go->GetComponents<Collider>();
        ASSERT_EQ(colliders.size(), 1u);
        // The type is checked by name first; the casts below then pick the one comparison that
        // fits, because the three numbers mean something different for each type.
        EXPECT_EQ(Registry::Of(*colliders[0])->name, c.collider);
        // The collider takes its centre from the part's own description, so it covers the visible
        // shape even when that is not centred on the origin.
        EXPECT_EQ(colliders[0]->Center(), go->GetComponent<RigPart>()->center);
        if (auto* box = dynamic_cast<BoxCollider*>(colliders[0])) ExpectNear(box->Size(), c.size);
        if (auto* sphere = dynamic_cast<SphereCollider*>(colliders[0])) {
            EXPECT_FLOAT_EQ(sphere->Radius(), c.size.x);
        }
        if (auto* capsule = dynamic_cast<CapsuleCollider*>(colliders[0]))
            ExpectNear({capsule->Radius(), capsule->Height(), static_cast<float>(capsule->Direction())},
                       c.size);
    }
    // The socket is a child in the rig but has no shape, so it must not gain a collider.
    EXPECT_TRUE(rig->FindChild("Pelvis/Spine/CarrySocket")->GetComponents<Collider>().empty());

    h.StepSeconds(0.5);
    EXPECT_NE(shin->LocalPosition(), shinRest); // the bodies move the parts
    ragdoll->SetRagdollActive(false);
    EXPECT_TRUE(rig->GetComponentsInChildren<Rigidbody>().empty());
    EXPECT_TRUE(rig->GetComponentsInChildren<Collider>().empty());
    // Compared exactly, not within a tolerance: the part must return to the pose it had before,
    // whatever the physics did to it meanwhile.
    EXPECT_EQ(shin->LocalPosition(), shinRest);
    EXPECT_FALSE(animator->IsStopped());
    h.Step();

    // Switched on in data: the bodies are there when the instance wakes.
    GameObject* fallen = Object::Instantiate(Hero(true));
    // No step has run since Instantiate, so the bodies must already exist when it returns. Eleven
    // is the number of bodies in the layout table.
    EXPECT_EQ(fallen->GetComponentsInChildren<Rigidbody>().size(), 11u);
    EXPECT_TRUE(fallen->GetComponent<Animator>()->IsStopped());
}

// Off until the physics layer has a cone-twist joint: unjoined, the parts scatter and roll.
TEST(RagdollTest, DISABLED_ARagdollFallsAndComesToRestOnAFloor) {
    test::Harness h{0.02};
    GameObject* floor = GameObject::Create("floor");
    floor->GetTransform()->SetPosition({0, -0.5f, 0});
    // A box one unit high centred at -0.5 has its top at height 0, the level that the limits below
    // are measured from.
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    GameObject* rig = Object::Instantiate(Hero(true));
    ASSERT_TRUE(rig);
    rig->GetTransform()->SetPosition({0, 1, 0});
    const auto bodies = rig->GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(bodies.size(), 11u);
    Transform* head = rig->FindChild("Pelvis/Spine/Head")->GetTransform();
    // Read after the rig was raised, so the drop is measured from the real starting height.
    const float headStart = head->Position().y;

    h.StepSeconds(0.3);
    EXPECT_LT(head->Position().y, headStart - 0.2f);
    h.StepSeconds(6.0);
    for (Rigidbody* b : bodies) {
        SCOPED_TRACE(b->Name());
        EXPECT_LT(glm::length(b->Velocity()), 0.05f);
        EXPECT_GT(b->GetTransform()->Position().y, -0.05f); // on the floor, not through it
        // A part above this height would mean that the figure is still partly upright or caught on
        // something.
        EXPECT_LT(b->GetTransform()->Position().y, 0.6f);
    }
    // Held together at the joints.
    const auto& bones = rig->GetComponent<Ragdoll>()->Bones();
    for (const RagdollBone& b : bones) {
        if (b.parent < 0) continue;
        Transform* above = bones[static_cast<size_t>(b.parent)].part.Get();
        // The anchor, moved along with the parent, must stay close to the part's origin; the gap
        // between them shows how far a joint has been pulled apart.
        EXPECT_LT(glm::distance(above->TransformPoint(b.joint.anchorInParent), b.part->Position()), 0.03f)
            << b.part->Name();
    }
}
