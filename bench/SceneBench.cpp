// One physics scene run through the engine's real frame and, in the same program, through
// Bullet and DetourCrowd used directly with the same bodies and settings, so that the two
// are timed side by side on the same machine load. Prints, per variant, the time of a step
// on each side, their ratio and the heap allocations per step.
//
// The scene: a 100 x 1 x 100 floor with a baked navmesh; 200 dynamic unit boxes dropped in
// a 10 x 20 grid of columns; 50 agents on a circle of radius 30, each with a kinematic body
// and a capsule, walking to the centre; 100 vertical rays from a 10 x 10 grid each step.
// Fixed step 1/50 s, one step a frame; 60 warm-up steps, then 600 timed.
//
//   build-release/bench/SceneBench [rounds] [variant]
// rounds: 5 unless given, the best of them is kept; variant: only the variants whose name
// holds this text.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// Every allocation of the program is counted, so the timed steps show what they allocate.
namespace {
// Counts calls to operator new, not bytes, and is never reset: TimeSteps takes the difference
// between two readings.
size_t gAllocations = 0;
}

// A size of 0 asks malloc for 1 byte, because malloc(0) may return null while operator new must
// return a valid pointer or throw.
void* operator new(size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Goes through the single-object form, so an array counts once.
void* operator new[](size_t size) { return operator new(size); }
// The delete forms are replaced together with new, since memory from malloc has to go back through
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// At this step the 60 warm-up steps cover 1.2 s of simulated time and the 600 timed ones 12 s.
constexpr float kStep = 1.0f / 50.0f;
constexpr int kWarmUp = 60;
constexpr int kTimed = 600;
// The resting variant first lets every box fall asleep, within this many steps.
constexpr int kSettle = 1000;

constexpr int kBoxes = 200;
constexpr int kBoxColumns = 10;
constexpr float kBoxSpacing = 1.5f;
constexpr float kBoxDrop = 2.0f;
constexpr int kAgents = 50;
constexpr float kCircle = 30.0f;
constexpr float kAgentRadius = 0.5f;
constexpr float kAgentHeight = 2.0f;
constexpr float kAgentSpeed = 3.5f;
constexpr float kAgentAcceleration = 8.0f;
constexpr int kRayGrid = 10;
constexpr float kRayTop = 10.0f;
constexpr float kRayLength = 20.0f;

// What the engine's bodies use: its friction, damping from drag, sleep and swept-test
// thresholds, the rolling resistance of capsules.
constexpr float kFriction = 0.6f;
constexpr float kAngularDrag = 0.05f;
constexpr float kSleepSpeed = 0.1f;
constexpr float kCapsuleRollingFriction = 0.003f;

// The table below fills this by position: name, boxes, agents, rays, rest. A field added in the
// middle would shift the flags of every row.
struct Variant {
    const char* name;
    bool boxes, agents, rays, rest;
};

const Variant kVariants[] = {
    {"full", true, true, true, false},
    {"boxes only", true, false, false, false},
    {"rays only", false, false, true, false},
    {"boxes at rest", true, false, false, true},
};

// The grid is centred on the origin, with half a unit between neighbouring boxes. Box 37 is column
// 7, row 3: x = 2.5 * 1.5 = 3.75, z = -6.5 * 1.5 = -9.75.
glm::vec3 BoxAt(int i) {
    const float x = (static_cast<float>(i % kBoxColumns) - 4.5f) * kBoxSpacing;
    const float z = (static_cast<float>(i / kBoxColumns) - 9.5f) * kBoxSpacing;
    return {x, kBoxDrop, z};
}

// Agent 0 starts at (30, 0, 0) and the next ones follow every 7.2 degrees, about 3.8 units apart,
// so agents 1 unit wide start clear of each other.
glm::vec3 AgentStart(int i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / kAgents;
    return {kCircle * std::cos(a), 0.0f, kCircle * std::sin(a)};
}

// Shares the spacing of the boxes, so each ray starts above the drop point of one: ray row 0 lies
// over box row 5, both at z = -6.75. From y = 10 with a length of 20 it reaches y = -10, well past
// the floor.
glm::vec3 RayOrigin(int i) {
    const float x = (static_cast<float>(i % kRayGrid) - 4.5f) * kBoxSpacing;
    const float z = (static_cast<float>(i / kRayGrid) - 4.5f) * kBoxSpacing;
    return {x, kRayTop, z};
}

// Bullet multiplies velocity by (1 - damping)^dt each step, while the drag wanted here divides it
// by 1 + dt * drag. Solving for damping gives this formula: a drag of 0.05 becomes 1 - 1.001^-50,
// about 0.0487, and a drag of 0 gives 0.
float DampingFromDrag(float drag) { return 1.0f - std::pow(1.0f + kStep * drag, -1.0f / kStep); }

struct Figures {
    double msPerStep = 0.0;
    double allocationsPerStep = 0.0;
    // Ray hits over all timed steps. 100 rays in 600 steps can give at most 60,000, and the two
    // sides' counts can be compared to see that they did the same work.
    int hits = 0;
};

// Both sides are measured here, so they share the same clock and loop. The hits stay 0 for the
// caller to fill in.
template <class F> Figures TimeSteps(F&& step) {
    const size_t before = gAllocations;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimed; ++i)
        step();
    const auto t1 = std::chrono::steady_clock::now();
    Figures f;
    f.msPerStep = std::chrono::duration<double, std::milli>(t1 - t0).count() / kTimed;
    f.allocationsPerStep = static_cast<double>(gAllocations - before) / kTimed;
    return f;
}

// --- the engine ------------------------------------------------------------------------------

int gEngineHits = 0;

// Casts the rays from inside the engine's fixed step, as game code would, and leaves the count in
// gEngineHits, since the harness step hands nothing back.
class RayGrid : public engine::Behaviour {
public:
    void FixedUpdate() override {
        engine::RaycastHit hit;
        for (int i = 0; i < kRayGrid * kRayGrid; ++i)
            gEngineHits += engine::Physics::Raycast(RayOrigin(i), {0, -1, 0}, hit, kRayLength);
    }
};
// Registers the type during static initialisation, before main adds a RayGrid to an object.
const auto regRays = engine::Reflect<RayGrid>("SceneBenchRayGrid").Base<engine::Behaviour>();

// Used for the engine's runs and for baking the raw side's navmesh. The box's top is at y = 0, and
// its size matches the half extents of RawScene's floorShape; change both together.
engine::GameObject* Floor() {
    engine::Runtime::BeginBuild();
    engine::GameObject* root = engine::GameObject::Create("map");
    root->AddComponent<engine::NavMeshSurface>();
    engine::GameObject* floor = engine::GameObject::Create("floor", root);
    floor->GetTransform()->SetPosition({0, -0.5f, 0});
    auto* box = floor->AddComponent<engine::BoxCollider>();
    box->SetSize({100, 1, 100});
    box->SetNavArea(engine::NavArea::Walkable);
    engine::Runtime::EndBuild({root});
    return root;
}

// Builds a fresh scene in its own harness for each call, warms it up, then times it. The settings
// here and in RunRaw have to change as a pair, or the ratio compares different scenes.
Figures RunEngine(const Variant& v) {
    engine::test::Harness h{kStep};
    Floor();
    std::vector<engine::Rigidbody*> bodies;
    if (v.boxes)
        for (int i = 0; i < kBoxes; ++i) {
            engine::GameObject* go = engine::GameObject::Create("box");
            go->GetTransform()->SetPosition(BoxAt(i));
            go->AddComponent<engine::BoxCollider>();
            bodies.push_back(go->AddComponent<engine::Rigidbody>());
        }
    if (v.agents)
        for (int i = 0; i < kAgents; ++i) {
            engine::Runtime::BeginBuild();
            engine::GameObject* go = engine::GameObject::Create("agent");
            // The object sits at the capsule's centre, 1 above the floor, and the agent's base
            // offset of 1 matches that.
            go->GetTransform()->SetPosition(AgentStart(i) + glm::vec3(0, kAgentHeight / 2, 0));
            go->AddComponent<engine::Rigidbody>()->SetKinematic(true);
            auto* capsule = go->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(kAgentRadius);
            capsule->SetHeight(kAgentHeight);
            auto* agent = go->AddComponent<engine::NavMeshAgent>();
            agent->SetBaseOffset(kAgentHeight / 2);
            agent->SetRadius(kAgentRadius);
            agent->SetHeight(kAgentHeight);
            // The raw crowd has no braking of its own and does not turn the capsules: both
            // sides move them alike.
            agent->SetAutoBraking(false);
            agent->SetUpdateRotation(false);
            engine::Runtime::EndBuild({go});
            agent->SetDestination({0, 0, 0});
        }
    if (v.rays) engine::GameObject::Create("rays")->AddComponent<RayGrid>();
    h.Step(kWarmUp);
    // Stops as soon as every box sleeps, and gives up waiting after kSettle steps. The test comes
    // before each step, so boxes already asleep cost no extra one.
    if (v.rest)
        for (int i = 0; i < kSettle &&
                        !std::all_of(bodies.begin(), bodies.end(), [](auto* b) { return b->IsSleeping(); });
             ++i)
            h.Step();
    // Drops the hits of the warm-up, which ran the same RayGrid.
    gEngineHits = 0;
    Figures f = TimeSteps([&] { h.Step(); });
    f.hits = gEngineHits;
    return f;
}

// --- the libraries on their own --------------------------------------------------------------

struct RawScene {
    // The world keeps pointers to the four objects above it, so they must be declared first:
    // members are built in this order and destroyed in reverse.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    // Bullet's capsule height is only the cylinder between the caps: 2 - 2 * 0.5 = 1.
    btCapsuleShape capsuleShape{kAgentRadius, kAgentHeight - 2 * kAgentRadius};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> boxes, capsules;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;

    // The bodies are declared after the world and so are freed before it; they must leave it while
    // both still exist. The crowd and the query refer to the mesh, which therefore goes last. In
    // variants without agents all three pointers are null, which Detour's free functions accept.
    ~RawScene() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Flags go on before the body enters the world, which files it by kind.
    btRigidBody* Add(float mass, btCollisionShape* shape, const glm::vec3& at, int flags = 0) {
        // Inertia stays zero for mass 0, which Bullet treats as a body that forces do not move.
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        // Adds to the flags the constructor set from the mass instead of replacing them.
        b->setCollisionFlags(b->getCollisionFlags() | flags);
        world.addRigidBody(b);
        return b;
    }

    bool MakeCrowd(const std::vector<uint8_t>& data) {
        // The mesh takes ownership of this copy through DT_TILE_FREE_DATA and releases it with
        // Detour's own allocator, so it must come from dtAlloc. Copying also leaves the baked data
        // intact for the next round.
        auto* buffer = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
        std::memcpy(buffer, data.data(), data.size());
        mesh = dtAllocNavMesh();
        if (dtStatusFailed(mesh->init(buffer, static_cast<int>(data.size()), DT_TILE_FREE_DATA)))
            return false;
        query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        crowd = dtAllocCrowd();
        // Room for 64 agents, of which kAgents uses 50, with radii up to 2.
        if (!crowd->init(64, 2.0f, mesh)) return false;
        dtObstacleAvoidanceParams oa;
        // Starts from the crowd's preset 0 and changes only four fields. Agents use this preset
        // because AddAgent leaves their avoidance type at zero.
        std::memcpy(&oa, crowd->getObstacleAvoidanceParams(0), sizeof oa);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &oa);
        return true;
    }

    void AddAgent(const glm::vec3& at) {
        const float place[3] = {1.5f, 4.0f, 1.5f};
        dtPolyRef ref = 0;
        float snapped[3];
        // Moves the start onto the navmesh, searching up to 1.5 units sideways and 4 up or down.
        query->findNearestPoly(&at.x, place, &filter, &ref, snapped);
        dtCrowdAgentParams p{};
        p.radius = kAgentRadius;
        p.height = kAgentHeight;
        p.maxAcceleration = kAgentAcceleration;
        p.maxSpeed = kAgentSpeed;
        // Both ranges scale with the radius: 0.5 gives 6 units for neighbours and 15 for path
        // optimisation.
        p.collisionQueryRange = kAgentRadius * 12.0f;
        p.pathOptimizationRange = kAgentRadius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        const int index = crowd->addAgent(snapped, &p);
        const float centre[3] = {0, 0, 0};
        const float reach[3] = {2.0f, 20.0f, 2.0f};
        float target[3];
        query->findNearestPoly(centre, reach, &filter, &ref, target);
        crowd->requestMoveTarget(index, ref, target);
        btRigidBody* body =
            Add(0.0f, &capsuleShape, glm::vec3(snapped[0], snapped[1] + kAgentHeight / 2, snapped[2]),
                btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps Bullet from putting the body to sleep while it is moved by hand.
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setRollingFriction(kCapsuleRollingFriction);
        // Agents are added in order and never removed, so an agent's crowd index equals its place
        // in this list; Step relies on that.
        capsules.push_back(body);
    }

    // One step: capsules move to where the last crowd update left the agents, rays are cast,
    // Bullet steps, and the crowd advances for the next call. Hits are added to the caller's
    // count, which is never cleared here.
    void Step(bool rays, int& hits) {
        if (crowd)
            for (size_t i = 0; i < capsules.size(); ++i) {
                const float* p = crowd->getAgent(static_cast<int>(i))->npos;
                btTransform x = capsules[i]->getWorldTransform();
                x.setOrigin(btVector3(p[0], p[1] + kAgentHeight / 2, p[2]));
                capsules[i]->setWorldTransform(x);
                // The rays below look at the moved capsules too.
                world.updateSingleAabb(capsules[i]);
            }
        if (rays)
            for (int i = 0; i < kRayGrid * kRayGrid; ++i) {
                const glm::vec3 o = RayOrigin(i);
                const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - kRayLength, o.z);
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                world.rayTest(from, to, cb);
                hits += cb.hasHit();
            }
        // With 0 substeps Bullet takes exactly one step of the given length, with no accumulated
        // time or interpolation, so each call does the same amount of simulation.
        world.stepSimulation(kStep, 0, kStep);
        if (crowd) crowd->update(kStep, nullptr);
    }
};

// The navmesh both sides walk, baked once by the engine from the same floor.
std::vector<uint8_t> BakedFloor() {
    // This harness lives only for the bake; the bytes returned are a plain copy that outlasts it.
    engine::test::Harness h{kStep};
    engine::GameObject* root = Floor();
    auto* surface = root->GetComponent<engine::NavMeshSurface>();
    return engine::NavMeshBaker::Build(engine::NavMeshBaker::Collect(root), surface->Settings());
}

Figures RunRaw(const Variant& v, const std::vector<uint8_t>& navmesh) {
    RawScene s;
    s.world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active bodies only, so sleeping boxes cost less in the
    // resting variant.
    s.world.setForceUpdateAllAabbs(false);
    s.Add(0.0f, &s.floorShape, {0, -0.5f, 0});
    if (v.boxes)
        for (int i = 0; i < kBoxes; ++i) {
            btRigidBody* b = s.Add(1.0f, &s.boxShape, BoxAt(i));
            b->setDamping(DampingFromDrag(0.0f), DampingFromDrag(kAngularDrag));
            b->setSleepingThresholds(kSleepSpeed, kSleepSpeed);
            // Swept tests start only when a box moves more than 0.5 in a step, which is 25 units a
            // second. The 0.4 sphere fits inside the box's half extent of 0.5.
            b->setCcdMotionThreshold(0.5f);
            b->setCcdSweptSphereRadius(0.4f);
            s.boxes.push_back(b);
        }
    if (v.agents) {
        if (!s.MakeCrowd(navmesh)) {
            std::fprintf(stderr, "the raw crowd could not be made\n");
            std::exit(1);
        }
        for (int i = 0; i < kAgents; ++i)
            s.AddAgent(AgentStart(i));
    }
    int hits = 0;
    for (int i = 0; i < kWarmUp; ++i)
        s.Step(v.rays, hits);
    if (v.rest)
        for (int i = 0;
             i < kSettle && !std::all_of(s.boxes.begin(), s.boxes.end(),
                                         [](auto* b) { return b->getActivationState() == ISLAND_SLEEPING; });
             ++i)
            s.Step(v.rays, hits);
    hits = 0;
    Figures f = TimeSteps([&] { s.Step(v.rays, hits); });
    f.hits = hits;
    return f;
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    engine::Log::SetConsoleMuted(true);
    const std::vector<uint8_t> navmesh = BakedFloor();
    if (navmesh.empty()) {
        std::fprintf(stderr, "the floor gave no navmesh\n");
        return 1;
    }
    std::printf("%d timed steps of %.0f ms after %d warm-up steps; best of %d rounds, the two sides "
                "alternating\n\n",
                kTimed, kStep * 1000.0f, kWarmUp, rounds);
    std::printf("%-14s %12s %12s %7s %14s %11s %10s\n", "variant", "engine ms", "raw ms", "ratio",
                "engine allocs", "raw allocs", "ray hits");
    const char* only = argc > 2 ? argv[2] : "";
    for (const Variant& v : kVariants) {
        // Matches anywhere in the name: "boxes" runs both "boxes only" and "boxes at rest".
        if (!std::strstr(v.name, only)) continue;
        Figures engineBest, rawBest;
        // A start value far above a real step time, so the first round always replaces it.
        engineBest.msPerStep = rawBest.msPerStep = 1e30;
        for (int r = 0; r < rounds; ++r) {
            Figures e = RunEngine(v);
            Figures w = RunRaw(v, navmesh);
            // The whole record is kept, so allocations and hits come from the same round as the
            // time. Each side keeps its own best, so the two may come from different rounds.
            if (e.msPerStep < engineBest.msPerStep) engineBest = e;
            if (w.msPerStep < rawBest.msPerStep) rawBest = w;
        }
        std::printf("%-14s %12.4f %12.4f %7.3f %14.1f %11.1f %5d/%-5d\n", v.name, engineBest.msPerStep,
                    rawBest.msPerStep, engineBest.msPerStep / rawBest.msPerStep,
                    engineBest.allocationsPerStep, rawBest.allocationsPerStep, engineBest.hits, rawBest.hits);
        // Shows each row as soon as its variant is done, even when the output goes to a pipe or a
        // file.
        std::fflush(stdout);
    }
    return 0;
}
