#include "engine/physics/ConeTwistJoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/TemplateParser.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/IContactHandler.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Touches : public Behaviour, public IContactHandler {
public:
    std::vector<std::string> names;
    void OnCollisionEnter(const Collision& c) override { names.push_back(c.collider->Name()); }
};
const auto regTouches = Reflect<Touches>("JointTestTouches").Base<Behaviour>();

// A limb one metre long along +X, held level at its origin by a small kinematic mount that
// overlaps its root; its weight sits at its middle, so gravity swings it down.
std::shared_ptr<Template> Arm(float swing, float twist, bool collide = false) {
    const std::string text = R"({"name": "Arm", "children": [
      {"name": "Mount", "transform": {"position": [0, 5, 0]}, "components": [
        {"type": "BoxCollider", "fields": {"size": [0.3, 0.3, 0.3]}},
        {"type": "Rigidbody", "fields": {"isKinematic": true}}]},
      {"name": "Limb", "transform": {"position": [0, 5, 0]}, "components": [
        {"type": "CapsuleCollider",
         "fields": {"direction": 0, "radius": 0.1, "height": 1, "center": [0.5, 0, 0]}},
        {"type": "Rigidbody", "fields": {"mass": 2, "centerOfMass": [0.5, 0, 0]}},
        {"type": "JointTestTouches"},
        {"type": "ConeTwistJoint", "fields": {"connectedBody": "#Mount:Rigidbody", "swingY": )" +
                             std::to_string(swing) + R"(, "swingZ": )" + std::to_string(swing) +
                             R"(, "twist": )" + std::to_string(twist) + R"(, "enableCollision": )" +
                             (collide ? "true" : "false") + "}}]}]}";
    return TemplateParser::ParseText(text, "Arm", "Arm.json");
}

struct Rig {
    GameObject* root = nullptr;
    Transform* mount = nullptr;
    Transform* limb = nullptr;
    Rigidbody* mountBody = nullptr;
    Rigidbody* limbBody = nullptr;
    ConeTwistJoint* joint = nullptr;

    explicit Rig(const std::shared_ptr<Template>& t) : root(Object::Instantiate(t)) {
        mount = root->FindChild("Mount")->GetTransform();
        limb = root->FindChild("Limb")->GetTransform();
        mountBody = mount->GetGameObject()->GetComponent<Rigidbody>();
        limbBody = limb->GetGameObject()->GetComponent<Rigidbody>();
        joint = limb->GetGameObject()->GetComponent<ConeTwistJoint>();
    }

    // The limb's frame relative to the mount's, split into the swing of the twist axis and
    // the turn about it, in degrees.
    float Swing() const {
        return glm::degrees(
            std::acos(std::clamp(glm::dot(Relative() * Math::Right(), Math::Right()), -1.0f, 1.0f)));
    }
    float Twist() const {
        const glm::quat q = Relative();
        return glm::degrees(2.0f * std::atan2(std::abs(q.x), std::abs(q.w)));
    }
    float PivotGap() const {
        return glm::distance(limb->Position(), mount->TransformPoint(joint->ConnectedAnchor()));
    }
    void PutBack() const {
        limb->SetPositionAndRotation(mount->Position(), Math::Identity());
        limbBody->SetVelocity(glm::vec3(0.0f));
        limbBody->SetAngularVelocity(glm::vec3(0.0f));
    }

private:
    glm::quat Relative() const {
        return glm::inverse(mount->Rotation() * joint->ConnectedFrame()) * limb->Rotation() * joint->Frame();
    }
};

class ConeTwistJointTest : public ::testing::Test {
protected:
    test::Harness h{0.02}; // one physics step per frame
};

} // namespace

TEST_F(ConeTwistJointTest, AJoinedLimbSwingsAndTwistsOnlyWithinItsLimits) {
    struct Case {
        float swing, twist;
    };
    for (const Case& c : {Case{30, 10}, Case{60, 45}}) {
        SCOPED_TRACE("swing " + std::to_string(c.swing) + " twist " + std::to_string(c.twist));
        Rig rig(Arm(c.swing, c.twist));
        rig.limbBody->SetAngularVelocity({3, 0, 0}); // spun about its own length
        float mostSwing = 0.0f, mostTwist = 0.0f, mostGap = 0.0f;
        for (int i = 0; i < 150; ++i) {
            h.Step();
            mostSwing = std::max(mostSwing, rig.Swing());
            mostTwist = std::max(mostTwist, rig.Twist());
            mostGap = std::max(mostGap, rig.PivotGap());
        }
        // Gravity would hang it straight down; the cone stops it at its rim.
        // Limits act once passed, so a fast limb overshoots them by a step's worth.
        EXPECT_LT(mostSwing, c.swing + 5.0f);
        EXPECT_NEAR(rig.Swing(), c.swing, 1.0f);
        EXPECT_LT(mostTwist, c.twist + 5.0f);
        EXPECT_GT(mostTwist, c.twist - 2.0f);
        EXPECT_LT(mostGap, 0.02f);
        Object::DestroyImmediate(rig.root);
    }
}

TEST_F(ConeTwistJointTest, TheCentreOfMassIsWhereTheWeightActs) {
    // Joined to the world at its origin: weighted there it stays level, weighted at its
    // middle it swings down to the cone's rim.
    struct Case {
        glm::vec3 centre;
        float swing;
    };
    for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{0.5f, 0, 0}, 40}}) {
        SCOPED_TRACE(c.swing);
        Rig rig(Arm(40, 10));
        rig.limbBody->SetCenterOfMass(c.centre);
        rig.joint->SetConnectedBody(nullptr);
        rig.joint->SetConnectedAnchor(rig.mount->Position());
        // The mount stays only as the frame the angles are read against.
        for (Component* part :
             std::vector<Component*>{rig.mountBody, rig.mount->GetGameObject()->GetComponent<Collider>()})
            Object::DestroyImmediate(part);
        h.StepSeconds(2.0);
        EXPECT_TRUE(rig.joint->IsConnected());
        EXPECT_NEAR(rig.Swing(), c.swing, 4.0f);
        EXPECT_LT(glm::distance(rig.limb->Position(), glm::vec3(0, 5, 0)), 0.02f);
        Object::DestroyImmediate(rig.root);
    }
}

TEST_F(ConeTwistJointTest, TheJointGoesWhileABodyIsOutOfTheWorldAndComesBackWithIt) {
    struct Case {
        const char* name;
        bool limbFalls; // the mount left, so nothing holds the limb
        void (*leave)(Rig&, bool back);
    };
    const Case cases[] = {
        {"mount body disabled", true, [](Rig& r, bool back) { r.mountBody->SetEnabled(back); }},
        {"mount deactivated", true, [](Rig& r, bool back) { r.mount->GetGameObject()->SetActive(back); }},
        {"limb body disabled", false, [](Rig& r, bool back) { r.limbBody->SetEnabled(back); }},
        {"joint disabled", true, [](Rig& r, bool back) { r.joint->SetEnabled(back); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(Arm(30, 10));
        h.StepSeconds(0.5);
        ASSERT_TRUE(rig.joint->IsConnected());
        c.leave(rig, false);
        h.StepSeconds(0.3);
        EXPECT_FALSE(rig.joint->IsConnected());
        if (c.limbFalls) {
            EXPECT_GT(rig.PivotGap(), 0.2f);
        }
        rig.PutBack();
        c.leave(rig, true);
        h.StepSeconds(1.0);
        EXPECT_TRUE(rig.joint->IsConnected());
        EXPECT_LT(rig.PivotGap(), 0.02f);
        EXPECT_NEAR(rig.Swing(), 30.0f, 4.0f);
        Object::DestroyImmediate(rig.root);
    }

    // A destroyed body cannot come back: the limb drops and stays free.
    Rig rig(Arm(30, 10));
    h.StepSeconds(0.5);
    Object::Destroy(rig.mountBody);
    h.StepSeconds(0.5);
    EXPECT_FALSE(rig.joint->IsConnected());
    EXPECT_GT(rig.PivotGap(), 0.5f);
    Object::Destroy(rig.limbBody);
    h.Step();
    EXPECT_FALSE(rig.joint->IsConnected());
}

TEST_F(ConeTwistJointTest, TheJointHoldsThroughItsBodiesBeingRebuilt) {
    Rig rig(Arm(30, 10));
    h.StepSeconds(1.0);
    rig.limbBody->SetMass(5.0f);
    rig.mountBody->SetKinematic(false);
    rig.mountBody->SetKinematic(true);
    // Moving the weight moves the body's frame; the joint keeps the limb's origin.
    rig.limbBody->SetCenterOfMass({0.8f, 0, 0});
    h.StepSeconds(1.0);
    EXPECT_TRUE(rig.joint->IsConnected());
    EXPECT_LT(rig.PivotGap(), 0.02f);
    EXPECT_NEAR(rig.Swing(), 30.0f, 4.0f);
}

TEST_F(ConeTwistJointTest, LinkedBodiesTouchOnlyWhenCollisionIsEnabled) {
    for (bool collide : {false, true}) {
        SCOPED_TRACE(collide);
        Rig rig(Arm(30, 10, collide));
        h.StepSeconds(0.5);
        const auto& names = rig.limb->GetGameObject()->GetComponent<Touches>()->names;
        EXPECT_EQ(std::count(names.begin(), names.end(), "Mount"), collide ? 1 : 0);
        Object::DestroyImmediate(rig.root);
    }
}
