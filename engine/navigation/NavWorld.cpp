/*
 * Runs the one navigation world: a Detour mesh, a query on it and a crowd that moves the agents.
 * Load builds all three from baked data and places the listed agents; each frame Update gives the
 * crowd their wanted speeds, steps it and copies the results to the transforms. An agent's
 * _crowdIndex ties the two sides together: it is -1 off the mesh, and an index of 0 or more means
 * the crowd exists. Replacing the crowd makes old indices meaningless, so code must read the index
 * again after GrowCrowd.
 */
#include "engine/navigation/NavWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

NavWorld* gNav = nullptr;
bool gHooks = false;

// Where an agent may snap to when it enters the mesh or warps.
const float kPlaceExtents[3] = {1.5f, 4.0f, 1.5f};
// Destinations float above the steps they stand for, so they reach far down.
const float kTargetExtents[3] = {2.0f, 20.0f, 2.0f};
constexpr int kQueryNodes = 2048;
// Closer than this to its destination an agent has arrived, whatever its stopping distance.
constexpr float kArrival = 0.05f;
// Braking never asks for less than this, so the last centimetres take no time.
constexpr float kCreepSpeed = 0.2f;

glm::vec3 ToGlm(const float* v) { return {v[0], v[1], v[2]}; }

} // namespace

struct NavWorld::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    float maxRadius = 0.0f;
    ObjectId owner;
    dtQueryFilter filter;
    // Not owned. Listed agents must be alive, as FreeMesh writes to them; an agent's destructor
    // takes it off the list.
    std::vector<NavMeshAgent*> agents;
    bool reportedMissing = false;

    ~Impl() { FreeMesh(); }

    // The crowd and the query point into the mesh, so they go first. Agents stay listed and can be
    // placed on the next mesh.
    void FreeMesh() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        capacity = 0;
        for (NavMeshAgent* a : agents)
            a->_crowdIndex = -1;
    }

    bool Nearest(const glm::vec3& p, const float* extents, dtPolyRef& ref, glm::vec3& out) const {
        if (!query) return false;
        float nearest[3];
        // A search that finds no polygon in the box still succeeds and leaves ref at 0, so both
        // are tested.
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(&p.x, extents, &filter, &ref, nearest)) || !ref)
            return false;
        out = ToGlm(nearest);
        return true;
    }

    dtCrowdAgentParams Params(const NavMeshAgent& a, float speed) const {
        dtCrowdAgentParams p{};
        p.radius = a._radius;
        p.height = a._height;
        p.maxAcceleration = a._acceleration;
        // The limit is passed in so that braking or a stop can lower it without touching the
        // agent's own speed.
        p.maxSpeed = speed;
        p.collisionQueryRange = a._radius * 12.0f;
        p.pathOptimizationRange = a._radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = 0;
        p.userData = const_cast<NavMeshAgent*>(&a);
        return p;
    }

    bool MakeCrowd(int cap, float radius) {
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(cap, radius, mesh)) {
            Log::Error("[NavMesh] the crowd could not be made; agents stay where they are");
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return false;
        }
        capacity = cap;
        maxRadius = radius;
        dtObstacleAvoidanceParams oa;
        std::memcpy(&oa, crowd->getObstacleAvoidanceParams(0), sizeof oa);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &oa);
        return true;
    }

    // A bigger crowd for more or wider agents; the agents keep their places and targets.
    void GrowCrowd(int cap, float radius) {
        struct Kept {
            NavMeshAgent* agent;
            glm::vec3 pos;
        };
        // Positions are copied out because they live in the crowd about to be freed.
        std::vector<Kept> kept;
        for (NavMeshAgent* a : agents)
            if (a->_crowdIndex >= 0) kept.push_back({a, ToGlm(crowd->getAgent(a->_crowdIndex)->npos)});
        dtFreeCrowd(crowd);
        crowd = nullptr;
        for (NavMeshAgent* a : agents)
            a->_crowdIndex = -1;
        if (!MakeCrowd(cap, radius)) return;
        for (const Kept& k : kept) {
            dtCrowdAgentParams p = Params(*k.agent, k.agent->_speed);
            k.agent->_crowdIndex = crowd->addAgent(&k.pos.x, &p);
            // Arrived agents get no target, or they would set off again; the others ask anew, as
            // their paths went with the old crowd.
            if (k.agent->_crowdIndex >= 0 && k.agent->_hasDestination && !k.agent->_arrived)
                Request(*k.agent);
        }
    }

    bool Request(NavMeshAgent& a) {
        dtPolyRef ref;
        glm::vec3 p;
        if (!Nearest(a._destination, kTargetExtents, ref, p)) return false;
        return crowd->requestMoveTarget(a._crowdIndex, ref, &p.x);
    }

    bool AddToCrowd(NavMeshAgent& a, const glm::vec3& at) {
        if (!crowd) return false;
        // A wider agent needs a wider crowd; with half as much again to spare, radius 3 gives a
        // limit of 4.5, and small increases later cost no rebuild.
        if (a._radius > maxRadius) GrowCrowd(capacity, a._radius * 1.5f);
        dtCrowdAgentParams p = Params(a, a._speed);
        int idx = crowd ? crowd->addAgent(&at.x, &p) : -1;
        // A negative index means the crowd is full, so it is doubled, say from 64 to 128, and the
        // agent tried once more.
        if (idx < 0 && crowd) {
            GrowCrowd(capacity * 2, maxRadius);
            idx = crowd ? crowd->addAgent(&at.x, &p) : -1;
        }
        a._crowdIndex = idx;
        return idx >= 0;
    }

    void Place(NavMeshAgent& a) {
        if (!mesh || a._crowdIndex >= 0) return;
        Transform* t = a.GetTransform();
        // The transform floats baseOffset above the mesh: at height 3 with offset 1 the search
        // starts at 2, and a floor found at 1.8 puts the transform at 2.8.
        glm::vec3 at = t->Position() - glm::vec3(0.0f, a._baseOffset, 0.0f);
        dtPolyRef ref;
        glm::vec3 snapped;
        if (!Nearest(at, kPlaceExtents, ref, snapped)) {
            if (!a._reportedOffMesh)
                Log::Warning("[NavMeshAgent] " + a.Name() + " is not near the navmesh; it stays where it is");
            a._reportedOffMesh = true;
            return;
        }
        if (!AddToCrowd(a, snapped)) return;
        t->SetPosition(snapped + glm::vec3(0.0f, a._baseOffset, 0.0f));
    }

    void Unplace(NavMeshAgent& a) {
        if (a._crowdIndex >= 0 && crowd) crowd->removeAgent(a._crowdIndex);
        a._crowdIndex = -1;
    }

    bool Pending(const dtCrowdAgent* ag) const {
        return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
               ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }

    float Remaining(const NavMeshAgent& a) const {
        // No destination also reads as 0, so 0 alone does not mean arrival.
        if (!a._hasDestination || a._crowdIndex < 0) return 0.0f;
        const dtCrowdAgent* ag = crowd->getAgent(a._crowdIndex);
        glm::vec3 from = ToGlm(ag->npos);
        if (a._arrived || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
            return glm::length(a._destination - from);
        // From (0,0,0) by corners (3,0,0) and (3,0,4) the sum is 3 + 4 = 7; if the path goes on to
        // (3,0,10), the straight 6 makes 13.
        float d = 0.0f;
        for (int i = 0; i < ag->ncorners; ++i) {
            glm::vec3 c = ToGlm(&ag->cornerVerts[3 * i]);
            d += glm::length(c - from);
            from = c;
        }
        // Corners run a few turns ahead; past the last one, count the straight rest.
        if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
            d += glm::length(a._destination - from);
        return d;
    }

    float WantedSpeed(const NavMeshAgent& a) const {
        if (a._isStopped) return 0.0f;
        if (!a._hasDestination || a._arrived || !a._autoBraking) return a._speed;
        // The speed from which the acceleration can still brake within the distance left, the
        // square root of 2ad. At acceleration 8, 0.25 left gives 2.0, and an agent of speed 3.5
        // begins to slow at about 0.77. At 0 left the creep speed holds, unless the agent's own is
        // lower.
        float left = std::max(Remaining(a) - a._stoppingDistance, 0.0f);
        return std::min(a._speed, std::max(std::sqrt(2.0f * a._acceleration * left), kCreepSpeed));
    }

    void Update(float dt) {
        if (!mesh || !crowd) {
            if (!agents.empty() && !reportedMissing)
                Log::Warning("[NavMeshAgent] no navmesh is baked; agents stay where they are");
            reportedMissing = reportedMissing || !agents.empty();
            return;
        }
        for (NavMeshAgent* a : agents) {
            if (a->_crowdIndex < 0) continue;
            if (a->_radius > maxRadius) GrowCrowd(capacity, a->_radius * 1.5f);
            if (!crowd) return;
            dtCrowdAgentParams p = Params(*a, WantedSpeed(*a));
            crowd->updateAgentParameters(a->_crowdIndex, &p);
        }
        crowd->update(dt, nullptr);
        for (NavMeshAgent* a : agents) {
            if (a->_crowdIndex < 0) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a->_crowdIndex);
            Transform* t = a->GetTransform();
            // The crowd's position overwrites the transform every update; moving a placed agent by
            // hand does not last, Warp does.
            const glm::vec3 position = ToGlm(ag->npos) + glm::vec3(0.0f, a->_baseOffset, 0.0f);
            // Turning follows the level velocity only, so slopes do not tilt the facing; below 0.1
            // the direction is too unsteady to follow. At 120 degrees per second a step of 0.02
            // turns at most 2.4 degrees.
            glm::vec3 flat(ag->vel[0], 0.0f, ag->vel[2]);
            // Turned and moved in one change, the rotation read while the transform is still clean.
            if (a->_updateRotation && glm::length(flat) > 0.1f)
                t->SetPositionAndRotation(
                    position,
                    Math::RotateTowards(t->Rotation(), Math::LookRotation(flat), a->_angularSpeed * dt));
            else
                t->SetPosition(position);
            // Only a ready path counts: the straight distance used before that could be short
            // through a wall.
            if (a->_hasDestination && !a->_arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                Remaining(*a) <= std::max(a->_stoppingDistance, kArrival)) {
                crowd->resetMoveTarget(a->_crowdIndex);
                // _hasDestination stays set, so HasPath remains true after arrival.
                a->_arrived = true;
            }
        }
    }
};

NavWorld* NavWorld::Current() { return gNav; }

NavWorld& NavWorld::Ensure() {
    if (!gHooks) {
        // Added once and never again: the hooks read gNav on each call, so they serve a world made
        // after a reset, and a second pair would update it twice a frame.
        gHooks = true;
        Runtime::AddHook(FramePhase::Tweens, [] {
            if (gNav) gNav->Update(Time::DeltaTime());
        });
        Runtime::AddHook(FramePhase::Reset, [] {
            delete gNav;
            gNav = nullptr;
        });
    }
    if (!gNav) gNav = new NavWorld();
    return *gNav;
}

NavWorld::NavWorld() : _impl(std::make_unique<Impl>()) {}
NavWorld::~NavWorld() = default;

void NavWorld::Load(const std::vector<uint8_t>& data, ObjectId owner) {
    Impl& w = *_impl;
    w.FreeMesh();
    w.owner = owner;
    w.reportedMissing = false;
    // Destinations belonged to the old mesh, so listed agents start over without one.
    for (NavMeshAgent* a : w.agents) {
        a->_hasDestination = false;
        a->_arrived = false;
        a->_reportedOffMesh = false;
    }
    if (data.empty()) return;
    // Allocated with dtAlloc because DT_TILE_FREE_DATA makes the mesh free it with dtFree. If init
    // fails, the buffer is still ours to free.
    auto* buffer = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    std::memcpy(buffer, data.data(), data.size());
    w.mesh = dtAllocNavMesh();
    if (!w.mesh || dtStatusFailed(w.mesh->init(buffer, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        Log::Error("[NavMesh] the baked data could not be loaded; no navmesh");
        dtFree(buffer);
        dtFreeNavMesh(w.mesh);
        w.mesh = nullptr;
        return;
    }
    w.query = dtAllocNavMeshQuery();
    w.query->init(w.mesh, kQueryNodes);
    float radius = 2.0f;
    for (NavMeshAgent* a : w.agents)
        radius = std::max(radius, a->_radius * 1.5f);
    // Room for twice the agents, at least 64: 10 agents get 64, 40 get 80. Without a crowd the
    // mesh and query stay, so sampling still works.
    if (!w.MakeCrowd(std::max(64, static_cast<int>(w.agents.size()) * 2), radius)) return;
    for (NavMeshAgent* a : w.agents)
        w.Place(*a);
}

void NavWorld::Clear(ObjectId owner) {
    if (_impl->owner == owner) Load({}, ObjectId{});
}

bool NavWorld::HasMesh() const { return _impl->mesh != nullptr; }

bool NavWorld::Sample(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& out) const {
    dtPolyRef ref;
    return _impl->Nearest(point, &halfExtents.x, ref, out);
}

void NavWorld::AddAgent(NavMeshAgent& a) {
    // Adding twice must not list an agent twice. One that cannot be placed stays listed for the
    // next load or a Warp.
    if (std::find(_impl->agents.begin(), _impl->agents.end(), &a) != _impl->agents.end()) return;
    _impl->agents.push_back(&a);
    a._reportedOffMesh = false;
    _impl->Place(a);
}

void NavWorld::RemoveAgent(NavMeshAgent& a) {
    _impl->Unplace(a);
    std::erase(_impl->agents, &a);
    // The next enable starts without a destination; _isStopped is left as it was.
    a._hasDestination = false;
    a._arrived = false;
}

bool NavWorld::SetDestination(NavMeshAgent& a, const glm::vec3& target) {
    Impl& w = *_impl;
    if (a._crowdIndex < 0) return false;
    dtPolyRef ref;
    glm::vec3 p;
    if (!w.Nearest(target, kTargetExtents, ref, p)) return false;
    // The same target again (a chase that re-aims every frame at a still target) changes nothing.
    if (a._hasDestination && glm::length(p - a._destination) < 0.01f) return true;
    // State changes only once the crowd accepts, so a refused order leaves the old destination in
    // force.
    if (!w.crowd->requestMoveTarget(a._crowdIndex, ref, &p.x)) return false;
    a._destination = p;
    a._hasDestination = true;
    a._arrived = false;
    return true;
}

void NavWorld::ResetPath(NavMeshAgent& a) {
    if (a._crowdIndex >= 0) _impl->crowd->resetMoveTarget(a._crowdIndex);
    a._hasDestination = false;
    a._arrived = false;
}

bool NavWorld::Warp(NavMeshAgent& a, const glm::vec3& position) {
    Impl& w = *_impl;
    dtPolyRef ref;
    glm::vec3 snapped;
    if (!w.Nearest(position - glm::vec3(0.0f, a._baseOffset, 0.0f), kPlaceExtents, ref, snapped))
        return false;
    // Done after the search, so a position off the mesh changes nothing. From here the path is
    // lost even if the crowd refuses the agent.
    w.Unplace(a);
    a._hasDestination = false;
    a._arrived = false;
    if (!w.AddToCrowd(a, snapped)) return false;
    a.GetTransform()->SetPosition(snapped + glm::vec3(0.0f, a._baseOffset, 0.0f));
    return true;
}

void NavWorld::RefreshAgent(NavMeshAgent& a) {
    Impl& w = *_impl;
    if (a._crowdIndex < 0) return;
    if (a._radius > w.maxRadius) w.GrowCrowd(w.capacity, a._radius * 1.5f);
    // Growing may have lost the crowd or this agent's place in it.
    if (!w.crowd || a._crowdIndex < 0) return;
    dtCrowdAgentParams p = w.Params(a, w.WantedSpeed(a));
    w.crowd->updateAgentParameters(a._crowdIndex, &p);
}

glm::vec3 NavWorld::Velocity(const NavMeshAgent& a) const {
    if (a._crowdIndex < 0) return glm::vec3(0.0f);
    return ToGlm(_impl->crowd->getAgent(a._crowdIndex)->vel);
}

float NavWorld::RemainingDistance(const NavMeshAgent& a) const { return _impl->Remaining(a); }

bool NavWorld::PathPending(const NavMeshAgent& a) const {
    return a._crowdIndex >= 0 && a._hasDestination && _impl->Pending(_impl->crowd->getAgent(a._crowdIndex));
}

void NavWorld::Update(float dt) {
    // A paused frame is skipped, so the crowd never steps by zero.
    if (dt > 0.0f) _impl->Update(dt);
}

} // namespace engine
