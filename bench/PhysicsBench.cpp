// Physics and navigation costs: one frame step of bodies and agents, ray casts against a
// field of static colliders, and the navmesh bake of a map.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// Only the map's boxes pass a walkable area; the falling boxes and the ray targets keep None.
GameObject* Box(GameObject* parent, glm::vec3 position, glm::vec3 size, NavArea area = NavArea::None) {
    GameObject* go = GameObject::Create("box", parent);
    go->GetTransform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetNavArea(area);
    return go;
}

// A 60 x 60 floor with `obstacles` boxes on it, baked as one map.
GameObject* Map(int obstacles) {
    Runtime::BeginBuild();
    GameObject* root = GameObject::Create("map");
    root->AddComponent<NavMeshSurface>();
    // Centred at -0.5 and 1 thick, the floor has its top at y = 0, the height SomewhereOnTheFloor
    // returns.
    Box(root, {0, -0.5f, 0}, {60, 1, 60}, NavArea::Walkable);
    // Centres stay within 27 and sides within 3, so an obstacle reaches 28.5 at most, inside the
    // floor's edge at 30. A height of 2 around y = 1 stands it on the floor.
    for (int i = 0; i < obstacles; ++i)
        Box(root, {Random::Range(-27.0f, 27.0f), 1.0f, Random::Range(-27.0f, 27.0f)},
            {Random::Range(1.0f, 3.0f), 2.0f, Random::Range(1.0f, 3.0f)}, NavArea::Walkable);
    Runtime::EndBuild({root});
    return root;
}

// Stays 2 units in from the floor's edge, but takes no account of obstacles, so a point can fall
// inside one.
glm::vec3 SomewhereOnTheFloor() { return {Random::Range(-28.0f, 28.0f), 0.0f, Random::Range(-28.0f, 28.0f)}; }

// 200 dynamic boxes kept moving (a kick every second) and 50 agents crossing the map.
void StepBodiesAndAgents(benchmark::State& state, bool keepAwake) {
    test::Harness h{0.02}; // one physics step per frame
    Map(20);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 200; ++i) {
        // Two layers of 10 x 10 boxes, 2 apart. Box 137 is in the upper layer, column 7, row 3: x
        // = -10 + 14 = 4, y = 2.5, z = -10 + 6 = -4.
        GameObject* go =
            Box(nullptr, {-10.0f + (i % 10) * 2.0f, 1.0f + (i / 100) * 1.5f, -10.0f + (i / 10 % 10) * 2.0f},
                {1, 1, 1});
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("agent");
        go->GetTransform()->SetPosition(SomewhereOnTheFloor());
        agents.push_back(go->AddComponent<NavMeshAgent>());
        agents.back()->SetDestination(SomewhereOnTheFloor());
    }
    // At 0.02 s a step this is 1 s or 6 s of simulated time, none of it measured.
    h.Step(keepAwake ? 50 : 300); // land, and for the resting case, fall asleep
    int frame = 0;
    for (auto _ : state) {
        // In the resting case the test stops at keepAwake, so frame never advances and nothing
        // wakes the boxes by force. The clock is paused to leave the kicks out of the step time.
        if (keepAwake && ++frame % 50 == 0) {
            state.PauseTiming();
            for (Rigidbody* rb : bodies)
                rb->AddForce({Random::Range(-1.0f, 1.0f), 4.0f, 0.0f}, ForceMode::VelocityChange);
            state.ResumeTiming();
        }
        // An agent that has arrived gets a new goal, so the crowd keeps walking; the distance is
        // read only when no path is pending.
        for (NavMeshAgent* a : agents)
            if (!a->PathPending() && a->RemainingDistance() < 0.5f) a->SetDestination(SomewhereOnTheFloor());
        h.Step();
    }
}

void BM_StepBodiesAwake(benchmark::State& state) { StepBodiesAndAgents(state, true); }
void BM_StepBodiesResting(benchmark::State& state) { StepBodiesAndAgents(state, false); }

void BM_Raycast(benchmark::State& state) {
    test::Harness h{0.02};
    for (int i = 0; i < 500; ++i)
        Box(nullptr, {Random::Range(-50.0f, 50.0f), Random::Range(0.0f, 5.0f), Random::Range(-50.0f, 50.0f)},
            {Random::Range(0.5f, 3.0f), Random::Range(0.5f, 3.0f), Random::Range(0.5f, 3.0f)});
    struct Ray {
        glm::vec3 origin, direction;
    };
    // The rays are drawn beforehand, so the timed loop holds no random number generation.
    std::vector<Ray> rays(10000);
    for (Ray& r : rays)
        r = {{Random::Range(-50.0f, 50.0f), 1.0f, Random::Range(-50.0f, 50.0f)}, Random::OnUnitSphere()};
    h.Step();
    RaycastHit hit;
    for (auto _ : state) {
        int hits = 0;
        for (const Ray& r : rays)
            hits += Physics::Raycast(r.origin, r.direction, hit, 30.0f);
        // Using the sum keeps the compiler from dropping the casts as dead code.
        benchmark::DoNotOptimize(hits);
    }
    // The two flags turn the ray count into time per ray: 10,000 rays in a 5 ms iteration show as
    // 500 ns.
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(rays.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Bake50Boxes(benchmark::State& state) {
    test::Harness h{0.02};
    GameObject* map = Map(50);
    // Each iteration bakes the same surface again, over the floor and its 50 obstacles.
    auto* surface = map->GetComponent<NavMeshSurface>();
    for (auto _ : state)
        benchmark::DoNotOptimize(surface->Bake());
}

} // namespace

BENCHMARK(BM_StepBodiesAwake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBodiesResting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bake50Boxes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
