/*
 * Bakes the colliders under its own object into a navmesh and hands it to the navigation world
 * under its id. Awake runs the bake, so settings must be in place by then; later changes need a
 * new call to Bake.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavWorld.h"

namespace engine {

namespace {
const auto regSettings = Reflect<NavMeshBuildSettings>("NavMeshBuildSettings")
                             .Field("agentRadius", &NavMeshBuildSettings::agentRadius)
                             .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
                             .Field("agentClimb", &NavMeshBuildSettings::agentClimb)
                             .Field("agentSlope", &NavMeshBuildSettings::agentSlope)
                             .Field("cellSize", &NavMeshBuildSettings::cellSize)
                             .Field("cellHeight", &NavMeshBuildSettings::cellHeight);
const auto reg = Reflect<NavMeshSurface>("NavMeshSurface")
                     .Base<Behaviour>()
                     .Property("settings", &NavMeshSurface::Settings, &NavMeshSurface::SetSettings);
} // namespace

bool NavMeshSurface::Bake() {
    std::vector<uint8_t> data = NavMeshBaker::Build(NavMeshBaker::Collect(GetGameObject()), _settings);
    if (data.empty()) Log::Warning("[NavMesh] nothing walkable under " + Name() + "; no navmesh baked");
    // Load runs even with empty data, since it drops the old mesh first.
    NavWorld::Ensure().Load(data, Id());
    return !data.empty();
}

void NavMeshSurface::Awake() { Bake(); }

void NavMeshSurface::OnDestroy() {
    // The world compares ids, so a mesh loaded since by another surface stays.
    if (NavWorld* w = NavWorld::Current()) w->Clear(Id());
}

} // namespace engine
