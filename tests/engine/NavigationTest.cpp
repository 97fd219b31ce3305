/*
 * Bakes navigation meshes from box colliders and drives agents over them in harness steps of 1/30
 * second. BuildMap or a JSON template supplies the level, and the mesh is there as soon as the
 * build is done, to be queried through static NavMesh calls. Agents are then given destinations
 * and judged by where their transforms end up. Other tests cover what disabled and stopped agents
 * do, who owns the mesh when one map replaces another, and geometry that NavMeshBaker turns down.
 */
#include "engine/TempStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Height is left out, because a target may float above the floor while the agent stands on it.
float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

GameObject* AddBox(GameObject* parent, const char* name, glm::vec3 position, glm::vec3 size, NavArea area) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetNavArea(area);
    return go;
}

// A 20 x 20 floor with its top at y = 0, optionally split by a wall along z from -7 to 7,
// created as one batch the way a map template is.
GameObject* BuildMap(const char* name, bool wall, NavArea area = NavArea::Walkable) {
    // The surface is added before its boxes exist. The batch holds back waking until EndBuild,
    // when the floor and the wall are there to be baked.
    Runtime::BeginBuild();
    GameObject* root = GameObject::Create(name);
    root->AddComponent<NavMeshSurface>();
    // A centre at -0.5 and a height of 1 put the floor's top at 0. The wall stands on it from y =
    // 0 to 3, and the floor reaches z = 10, which leaves a gap of 3 at either end of the wall.
    AddBox(root, "floor", {0, -0.5f, 0}, {20, 1, 20}, area);
    if (wall) AddBox(root, "wall", {0, 1.5f, 0}, {1, 3, 14}, area);
    Runtime::EndBuild({root});
    return root;
}

NavMeshAgent* MakeAgent(const char* name, glm::vec3 position) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    return go->AddComponent<NavMeshAgent>();
}

class NavigationTest : public ::testing::Test {
protected:
    // The test framework makes a new fixture for each test, so each one starts with a harness of
    // its own.
    test::Harness h{1.0 / 30.0};
};

TEST_F(NavigationTest, AnAgentWalksAroundAWallAndStopsWithinTheStoppingDistance) {
    BuildMap("map", true);
    ASSERT_TRUE(NavMesh::HasMesh());
    NavMeshAgent* agent = MakeAgent("walker", {-5, 0, 0});
    agent->SetStoppingDistance(0.5f);
    GameObject* go = agent->GetGameObject();
    // Gravity and contacts do not move a kinematic body, which leaves the agent in charge of the
    // position.
    go->AddComponent<Rigidbody>()->SetKinematic(true);
    go->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});

    const glm::vec3 floating{5, 1.5f, 0}; // a target above the floor, as the controller is
    ASSERT_TRUE(agent->SetDestination(floating));
    // The destination is brought down onto the mesh: asked for at y = 1.5, it reads back at floor
    // height.
    EXPECT_NEAR(agent->Destination().y, 0.0f, 0.02f);
    float widest = 0.0f;
    glm::vec3 heading(0.0f);
    // Runs for at most 15 seconds of game time. It ends early once the path is ready, no more than
    // 0.5 remains and the agent has all but stopped. The pending check comes first so that the
    // remaining distance is not consulted before there is a path.
    for (int i = 0; i < 30 * 15 && (agent->PathPending() || agent->RemainingDistance() > 0.5f ||
                                    glm::length(agent->Velocity()) > 0.05f);
         ++i) {
        glm::vec3 before = go->GetTransform()->Position();
        h.Step();
        glm::vec3 p = go->GetTransform()->Position();
        // Small moves are skipped, so heading keeps the last clear walking direction and a
        // near-zero vector is not normalised. 0.05 in a step is 1.5 units a second.
        if (Flat(p, before) > 0.05f) heading = glm::normalize(glm::vec3(p.x - before.x, 0, p.z - before.z));
        widest = std::max(widest, std::abs(p.z));
        ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 7.0f) << "walked through the wall";
    }
    glm::vec3 end = go->GetTransform()->Position();
    // The wall ends at z = 7 and -7, so a larger value shows that the agent went round an end.
    EXPECT_GT(widest, 7.0f);
    EXPECT_LE(Flat(end, floating), 0.5f + 0.05f);
    EXPECT_GT(Flat(end, floating), 0.3f); // it stopped short, it did not walk on to the target
    EXPECT_NEAR(end.y, 0.0f, 0.02f);
    EXPECT_GT(glm::dot(go->GetTransform()->Forward(), heading), 0.9f); // it turned the way it walked

    // The kinematic body on the agent's object came along.
    h.Step();
    RaycastHit hit;
    // The ray comes down from 5 above the agent and meets the capsule before the floor. Had the
    // body stayed behind at the start, the ray would find the floor instead.
    ASSERT_TRUE(Physics::Raycast(end + glm::vec3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), go);
}

TEST_F(NavigationTest, AgentsSteerAroundEachOther) {
    BuildMap("map", false);
    NavMeshAgent* a = MakeAgent("a", {-4, 0, 0});
    NavMeshAgent* b = MakeAgent("b", {4, 0, 0});
    ASSERT_TRUE(a->SetDestination({4, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-4, 0, 0}));
    // Starts higher than any distance on this floor, whose diagonal is about 28.3. The agents swap
    // places along one line, so without steering they would meet head on near the origin.
    float closest = 100.0f;
    for (int i = 0; i < 30 * 10; ++i) {
        h.Step();
        closest = std::min(closest, Flat(a->GetTransform()->Position(), b->GetTransform()->Position()));
    }
    EXPECT_GT(closest, 0.7f); // radii 0.5 each: they brushed past, they did not walk through
    EXPECT_LT(Flat(a->GetTransform()->Position(), {4, 0, 0}), 0.2f);
    EXPECT_LT(Flat(b->GetTransform()->Position(), {-4, 0, 0}), 0.2f);
}

TEST_F(NavigationTest, ADisabledAgentIgnoresOrders) {
    BuildMap("map", false);
    NavMeshAgent* agent = MakeAgent("agent", {-3, 0, 0});
    h.Step();
    agent->SetEnabled(false);
    // Orders given while disabled are refused and not remembered: once enabled again, the agent
    // has no path, is not stopped and stays where it was.
    EXPECT_FALSE(agent->SetDestination({3, 0, 0}));
    EXPECT_FALSE(agent->Warp({3, 0, 3}));
    agent->SetStopped(true);
    h.Step(30);
    EXPECT_EQ(agent->GetTransform()->Position(), glm::vec3(-3, 0, 0));
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));

    agent->SetEnabled(true);
    h.Step(30);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), {-3, 0, 0}), 1e-3f);
    EXPECT_FALSE(agent->HasPath());
    // The refusals are silent, so the log has to be empty.
    EXPECT_TRUE(h.Log().Lines().empty());
}

TEST_F(NavigationTest, ReEnablingSnapsToTheMeshAndKeepsTheStoppedFlag) {
    BuildMap("map", false);
    NavMeshAgent* agent = MakeAgent("agent", {-3, 0, 0});
    // Given while the agent is enabled, so the flag sticks and survives being switched off and on.
    agent->SetStopped(true);
    agent->SetEnabled(false);
    agent->GetTransform()->SetPosition({2, 2.5f, 3}); // thrown into the air while off
    // Enabling snaps at once, without a step: from (2, 2.5, 3) only the height changes.
    agent->SetEnabled(true);
    glm::vec3 p = agent->GetTransform()->Position();
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
    EXPECT_LT(Flat(p, {2, 0, 3}), 1e-3f);
    EXPECT_TRUE(agent->IsStopped());

    // A stopped agent still accepts a destination and keeps it; clearing the flag is enough to set
    // it walking.
    ASSERT_TRUE(agent->SetDestination({6, 0, 3}));
    h.Step(30);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), {2, 0, 3}), 1e-3f); // stopped agents hold
    agent->SetStopped(false);
    h.Step(60);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), {6, 0, 3}), 0.1f);

    // Warp puts the agent on the mesh too, although the point asked for is 3 above it, and drops
    // the path.
    ASSERT_TRUE(agent->Warp({-6, 3, -6}));
    EXPECT_NEAR(agent->GetTransform()->Position().y, 0.0f, 0.2f);
    EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavigationTest, AMapWithNothingWalkableBakesNothingAndAgentsSayItOnce) {
    BuildMap("bare", true, NavArea::None);
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_EQ(h.Log().Count("[NavMesh] nothing walkable under bare"), 1);
    NavMeshAgent* a = MakeAgent("a", {-3, 0, 0});
    MakeAgent("b", {3, 0, 0});
    EXPECT_FALSE(a->SetDestination({3, 0, 0}));
    h.Step(10);
    // Both agents lack a mesh and a has also had an order refused, yet the line is written once.
    EXPECT_EQ(h.Log().Count("[NavMeshAgent] no navmesh is baked"), 1);
    EXPECT_EQ(a->GetTransform()->Position(), glm::vec3(-3, 0, 0));
}

TEST_F(NavigationTest, TheMeshGoesWithItsMapButNotWithTheOneItReplaced) {
    GameObject* first = BuildMap("first", false);
    Object::Destroy(first);
    // The next map is made in the frame the first one dies, as a level change does.
    GameObject* second = BuildMap("second", true);
    // The first map dies in this step. Its surface must leave alone the mesh that the second map
    // has put in place since.
    h.Step();
    EXPECT_TRUE(NavMesh::HasMesh());
    glm::vec3 onWall;
    // onWall has a meaningful value only when SamplePosition succeeds, and the && reads it only
    // then.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 3, 0}, 0.5f, onWall) && std::abs(onWall.y) < 0.5f);
    Object::Destroy(second);
    h.Step();
    EXPECT_FALSE(NavMesh::HasMesh());
}

TEST_F(NavigationTest, AMapTemplateBakesWhenInstantiatedAndItsAgentsWalk) {
    test::TempStore store;
    store.Write("Maps/Arena.json", R"({"name": "Arena",
      "components": [{"type": "NavMeshSurface", "fields": {"settings": {"agentRadius": 0.4}}}],
      "children": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20], "navArea": "Walkable"}}]},
        {"name": "Grunt", "transform": {"position": [-5, 0, 0]},
         "components": [
           {"type": "Rigidbody", "fields": {"isKinematic": true, "mass": 3, "constraints": 112}},
           {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 1.8}},
           {"type": "NavMeshAgent", "fields": {"speed": 5, "stoppingDistance": 1}}]}]})");
    GameObject* map = h.Instantiate("Maps/Arena");
    ASSERT_TRUE(map);
    EXPECT_TRUE(NavMesh::HasMesh());
    GameObject* grunt = map->FindChild("Grunt");
    auto* body = grunt->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Mass(), 3.0f);
    // The number 112 in the template reads back as this value.
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(grunt->GetComponent<CapsuleCollider>()->Radius(), 0.4f);
    auto* agent = grunt->GetComponent<NavMeshAgent>();
    EXPECT_EQ(agent->Speed(), 5.0f);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    h.StepSeconds(4.0);
    // The way is 10 units less the stopping distance of 1, which takes 1.8 seconds at speed 5; 4
    // seconds leave time to speed up and slow down. The bound is the stopping distance plus a
    // little slack.
    EXPECT_LE(Flat(grunt->GetTransform()->Position(), {5, 0, 0}), 1.05f);
    EXPECT_TRUE(h.Log().Lines().empty());
}

} // namespace

// A map whose transforms are out of all scale (1e30, not finite) or an agent too large for
// its cells bakes nothing, with a log line, instead of overflowing a cell count.
TEST_F(NavigationTest, GeometryOrAgentsOutOfScaleBakeNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        glm::vec3 corner;
        float agentHeight;
        const char* message;
    };
    const Case cases[] = {
        {"far corner", {1e30f, 0, 1e30f}, 2.0f, "[NavMesh] the level spans"},
        {"tall", {10, 1e30f, 10}, 2.0f, "[NavMesh] the level spans"},
        {"infinite", {inf, 0, 10}, 2.0f, "[NavMesh] the level has a point that is not finite"},
        {"not a number", {10, nan, 10}, 2.0f, "[NavMesh] the level has a point that is not finite"},
        {"giant agent", {10, 0, 10}, 1e30f, "[NavMesh] the agent is out of scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBaker::Geometry g;
        // Two triangles form a quad whose third vertex comes from the case, so a single bad
        // coordinate upsets the whole level. With {10, 0, 10} it is a plain 20 x 20 floor, and the
        // agent's height is the one thing out of scale. The walkable list has one entry per
        // triangle.
        g.vertices = {{-10, 0, -10}, {-10, 0, 10}, c.corner, {10, 0, -10}};
        g.triangles = {0, 1, 2, 0, 2, 3};
        g.walkable = {1, 1};
        NavMeshBuildSettings settings;
        settings.agentHeight = c.agentHeight;
        // Several cases expect the same message, so a line left from the case before could satisfy
        // the check.
        h.Log().Clear();
        EXPECT_TRUE(NavMeshBaker::Build(g, settings).empty());
        EXPECT_TRUE(h.Log().Contains(LogLevel::Error, c.message));
    }
}
