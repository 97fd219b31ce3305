/*
 * Steps a small scene through the harness and checks which way an object with a LookAtConstraint
 * ends up facing. MakeRig builds the scene, one constrained object at the origin and one source of
 * weight 1; a test then moves the target or flips a switch, steps once and compares the axes of
 * the transform. The harness is made first in every test, before any object. The last test gets
 * its objects from a JSON template instead, to see that source references resolve inside each
 * instance.
 */
#include "engine/animation/constraints/LookAtConstraint.h"
#include "engine/TempStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Turns its object every late update, as an aiming script would.
class Spinner : public Behaviour {
public:
    // The constraint has to be applied after this call, or the 30 degree turn would show up in the
    // forward that is checked.
    void LateUpdate() override { GetTransform()->Rotate({0, 30, 0}); }
};
const auto regSpinner = Reflect<Spinner>("LookAtTestSpinner").Base<Behaviour>();

struct Rig {
    GameObject* self;
    LookAtConstraint* look;
    Transform* target;
};

Rig MakeRig(glm::vec3 targetAt) {
    GameObject* self = GameObject::Create("self");
    auto* look = self->AddComponent<LookAtConstraint>();
    Transform* target = GameObject::Create("target")->GetTransform();
    target->SetPosition(targetAt);
    look->AddSource({target, 1.0f});
    return {self, look, target};
}

} // namespace

TEST(LookAtConstraintTest, FacesItsSourceAfterTheLateUpdates) {
    test::Harness h;
    Rig r = MakeRig({5, 0, 0});
    r.self->AddComponent<Spinner>();
    h.Step();
    ExpectNear(r.self->GetTransform()->Forward(), {1, 0, 0});
    ExpectNear(r.self->GetTransform()->Up(), {0, 1, 0});
    // The aim goes from +X to -Z in a single step, so nothing is smoothed over several frames.
    r.target->SetPosition({0, 0, -3});
    h.Step();
    ExpectNear(r.self->GetTransform()->Forward(), {0, 0, -1});
}

TEST(LookAtConstraintTest, UprightTurnsOnlyAboutWorldUpAndStaysPutStraightBelow) {
    test::Harness h;
    // Flattened to the ground, (3, 4, 0) is (3, 0, 0), so the upright aim is +X; a full aim would
    // be (0.6, 0.8, 0).
    Rig r = MakeRig({3, 4, 0});
    r.look->SetUpright(true);
    h.Step();
    ExpectNear(r.self->GetTransform()->Forward(), {1, 0, 0});
    ExpectNear(r.self->GetTransform()->Up(), {0, 1, 0});
    r.target->SetPosition({0, 6, 0}); // straight above: no horizontal aim, the rotation stays
    h.Step();
    ExpectNear(r.self->GetTransform()->Forward(), {1, 0, 0});
}

TEST(LookAtConstraintTest, SwitchedOffKeepsTheCurrentRotation) {
    test::Harness h;
    Rig r = MakeRig({0, 0, 5});
    // A yaw of 90 faces +X while the source lies on +Z, so a constraint that still applied would
    // show.
    r.self->GetTransform()->SetEulerAngles({0, 90, 0});
    r.look->SetConstraintActive(false);
    h.Step();
    ExpectNear(r.self->GetTransform()->Forward(), {1, 0, 0});

    r.look->SetConstraintActive(true);
    h.Step();
    ExpectNear(r.self->GetTransform()->Forward(), {0, 0, 1});
    // Off again: the last aimed rotation stays, and rotations set later are kept.
    r.look->SetConstraintActive(false);
    r.target->SetPosition({-5, 0, 0});
    h.Step();
    ExpectNear(r.self->GetTransform()->Forward(), {0, 0, 1});
    r.self->GetTransform()->SetEulerAngles({0, 180, 0});
    h.Step();
    ExpectNear(r.self->GetTransform()->Forward(), {0, 0, -1});
    // A disabled component does not apply either.
    r.look->SetConstraintActive(true);
    // The constraint is active again and its target sits on the -X side, so it is the disabled
    // component alone that keeps the forward at -Z.
    r.look->SetEnabled(false);
    h.Step();
    ExpectNear(r.self->GetTransform()->Forward(), {0, 0, -1});
}

TEST(LookAtConstraintTest, WeightedSourcesAndGoneSources) {
    test::Harness h;
    Rig r = MakeRig({4, 0, 4});
    Transform* second = GameObject::Create("second")->GetTransform();
    second->SetPosition({-4, 0, 4});
    // With weights 1 and 3 the aim point is (1 * (4, 0, 4) + 3 * (-4, 0, 4)) / 4 = (-2, 0, 4).
    r.look->AddSource({second, 3.0f});
    h.Step();
    // Weighted average (-2, 0, 4).
    ExpectNear(r.self->GetTransform()->Forward(), glm::normalize(glm::vec3(-2, 0, 4)));

    // Source 0 rewritten with a new transform keeps its weight when the caller passes it back.
    ConstraintSource s = r.look->GetSource(0);
    // s is a copy, so the change reaches the constraint only when SetSource writes it back.
    s.sourceTransform = second;
    r.look->SetSource(0, s);
    EXPECT_FLOAT_EQ(r.look->GetSource(0).weight, 1.0f);

    // Both entries point at second by now, so destroying its object takes away both sources at
    // once.
    Object::DestroyImmediate(second->GetGameObject());
    r.self->GetTransform()->SetEulerAngles({0, 90, 0});
    h.Step();
    // No live source left: the rotation is left alone.
    ExpectNear(r.self->GetTransform()->Forward(), {1, 0, 0});

    // An index out of range yields an empty source and a log line.
    EXPECT_EQ(r.look->GetSource(7).sourceTransform, nullptr);
    EXPECT_TRUE(h.Log().Contains("[LookAtConstraint] no source 7"));
}

TEST(LookAtConstraintTest, TemplatesCarryItsSourcesAndSettingsAndInstancesAimAtTheirOwnSources) {
    test::Harness h;
    test::TempStore store;
    store.Write("Turret.json", R"({"name": "Turret", "children": [
      {"name": "Target", "transform": {"position": [0, 0, 5]}},
      {"name": "Head", "components": [{"type": "LookAtConstraint", "fields": {
        "sources": [{"sourceTransform": "#Target:Transform", "weight": 2}],
        "active": false, "weight": 7, "worldUp": [1, 1, 0]}}]}]})");
    GameObject* a = h.Instantiate("Turret");
    GameObject* b = h.Instantiate("Turret");
    ASSERT_TRUE(a && b);
    b->GetTransform()->SetPosition({10, 0, 0});
    for (GameObject* turret : {a, b}) {
        auto* look = turret->FindChild("Head")->GetComponent<LookAtConstraint>();
        ASSERT_EQ(look->SourceCount(), 1u);
        // "#Target:Transform has to resolve within its own instance; a reference shared by both
        // turrets would fail here for one of them.
        EXPECT_EQ(look->GetSource(0).sourceTransform.Get(), turret->FindChild("Target")->GetTransform());
        EXPECT_EQ(look->GetSource(0).weight, 2.0f);
        EXPECT_FALSE(look->IsConstraintActive());
        EXPECT_EQ(look->Weight(), 1.0f); // clamped
        // The vector comes back as written, not normalised.
        EXPECT_EQ(look->WorldUp(), glm::vec3(1, 1, 0));
        look->SetConstraintActive(true);
    }
    // The head of b is at (10, 0, 0) and its target now at world (5, 0, 0), so b aims along -X.
    // Turret a keeps its target at (0, 0, 5) and aims along +Z.
    b->FindChild("Target")->GetTransform()->SetLocalPosition({-5, 0, 0});
    h.Step();
    ExpectNear(a->FindChild("Head")->GetTransform()->Forward(), {0, 0, 1});
    ExpectNear(b->FindChild("Head")->GetTransform()->Forward(), {-1, 0, 0});
}
