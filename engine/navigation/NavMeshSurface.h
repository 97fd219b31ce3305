#pragma once
// Put on the root of a map: when the map is created it bakes the navmesh from the
// colliders below it whose nav area is set, and the mesh goes when the map does.
#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

class NavMeshSurface : public Behaviour {
public:
    const NavMeshBuildSettings& Settings() const { return _settings; }
    void SetSettings(const NavMeshBuildSettings& settings) { _settings = settings; }

    // Bakes now; false when nothing walkable was found (the previous mesh is dropped).
    bool Bake();

    void Awake() override;
    void OnDestroy() override;

private:
    NavMeshBuildSettings _settings;
};

} // namespace engine
