/*
 * Answers static navmesh queries through the current navigation world, or with false when there is
 * none.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavWorld.h"

#include <glm/geometric.hpp>

namespace engine {

bool NavMesh::HasMesh() {
    NavWorld* w = NavWorld::Current();
    return w && w->HasMesh();
}

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) {
    NavWorld* w = NavWorld::Current();
    if (!w || !(maxDistance > 0.0f)) return false;
    glm::vec3 found;
    // The search box reaches past maxDistance at its corners, so the true distance is checked too.
    if (!w->Sample(point, glm::vec3(maxDistance), found) || glm::length(found - point) > maxDistance)
        return false;
    out = found;
    return true;
}

} // namespace engine
