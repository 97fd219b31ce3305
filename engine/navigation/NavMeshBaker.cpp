/*
 * Gathers collider triangles and runs them through Recast into a block of Detour navmesh data.
 * Collect flattens the colliders under a root into one vertex list with a walkable flag per
 * triangle; Build checks settings and extents, rasterizes the triangles, filters and erodes the
 * walkable space, and traces it into polygons. Refused input and failed steps give an empty
 * result, so callers need only test for that. Neither method keeps state between calls.
 */
#include "engine/navigation/NavMeshBaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// Heightfields beyond this many cells would take seconds and most of the memory.
constexpr long kMaxCells = 4096L * 4096L;

// Recast turns lengths into whole cell counts with plain casts; a count beyond the int range
// (a map placed at 1e30, a NaN) would not convert. Anything near that is refused earlier.
bool FitsCells(float cells) { return std::isfinite(cells) && std::fabs(cells) <= 1e7f; }

// Lets unique_ptr release Recast objects with their own free functions on every early return from
// Build.
template <class T, void (*Free)(T*)> struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)> using Owned = std::unique_ptr<T, Freer<T, Free>>;

} // namespace

NavMeshBaker::Geometry NavMeshBaker::Collect(GameObject* root) {
    Geometry g;
    if (!root) return g;
    for (Collider* c : root->GetComponentsInChildren<Collider>(false)) {
        if (!c->Enabled() || c->IsTrigger() || c->GetNavArea() == NavArea::None) continue;
        ColliderShape shape = c->Shape();
        size_t first = g.triangles.size();
        shape.AppendTriangles(c->Pose(), g.vertices, g.triangles);
        // Areas other than Walkable and None still add their triangles, which then only block.
        uint8_t walkable = c->GetNavArea() == NavArea::Walkable ? 1 : 0;
        if (shape.GetKind() == ColliderShape::Kind::Mesh) {
            // A mesh's winding says nothing about which side is up: take both.
            size_t end = g.triangles.size();
            // Each triangle gets a twin with its last two corners swapped, so 0, 1, 2 adds 0, 2,
            // 1. The end is fixed beforehand because the list grows in the loop.
            for (size_t i = first; i < end; i += 3)
                g.triangles.insert(g.triangles.end(),
                                   {g.triangles[i], g.triangles[i + 2], g.triangles[i + 1]});
        }
        // Fills in flags for the triangles just added only; earlier colliders keep theirs.
        g.walkable.resize(g.triangles.size() / 3, walkable);
    }
    return g;
}

std::vector<uint8_t> NavMeshBaker::Build(const Geometry& g, const NavMeshBuildSettings& s) {
    int nt = static_cast<int>(g.triangles.size() / 3), nv = static_cast<int>(g.vertices.size());
    if (nt == 0 || std::none_of(g.walkable.begin(), g.walkable.end(), [](uint8_t w) { return w != 0; }))
        return {};
    // Written as negated comparisons so that a NaN is refused as well. A zero radius passes.
    if (!(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentClimb >= 0.0f)) {
        Log::Error("[NavMesh] agent radius, height and climb must be positive; nothing baked");
        return {};
    }

    rcConfig cfg{};
    // The default agent, radius 0.5, gets cells 0.25 wide and 0.125 high. The 0.05 floor keeps a
    // tiny or zero radius from shrinking the cells to nothing.
    cfg.cs = s.cellSize > 0.0f ? s.cellSize : std::max(s.agentRadius * 0.5f, 0.05f);
    cfg.ch = s.cellHeight > 0.0f ? s.cellHeight : cfg.cs * 0.5f;
    if (!FitsCells(s.agentHeight / cfg.ch) || !FitsCells(s.agentClimb / cfg.ch) ||
        !FitsCells(s.agentRadius / cfg.cs) || !FitsCells(12.0f / cfg.cs)) {
        Log::Error("[NavMesh] the agent is out of scale with the cells; nothing baked");
        return {};
    }
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounding goes against the agent: height and radius up, climb down. With the defaults, height
    // 2.0 is 16 cells, climb 0.4 is 3.2 and becomes 3, radius 0.5 is 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Small step platforms must survive as islands of their own.
    cfg.minRegionArea = 4 * 4;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // A NaN slips through the bounds (every comparison with it is false) and then through the cells.
    if (std::any_of(g.vertices.begin(), g.vertices.end(), [](const glm::vec3& v) {
            return !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z);
        })) {
        Log::Error("[NavMesh] the level has a point that is not finite; nothing baked");
        return {};
    }
    const float* verts = &g.vertices[0].x;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Half a cell is added as rcCalcGridSize does when rounding. The size is tested as floating
    // point, before any int conversion: at 0.25 cells a 1000 by 1000 level gives about 16.0
    // million cells and passes, 1100 by 1100 gives about 19.4 million and is refused.
    const float across = (cfg.bmax[0] - cfg.bmin[0]) / cfg.cs + 0.5f;
    const float deep = (cfg.bmax[2] - cfg.bmin[2]) / cfg.cs + 0.5f;
    if (!FitsCells(across) || !FitsCells(deep) || !FitsCells((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch) ||
        static_cast<double>(across) * deep > static_cast<double>(kMaxCells)) {
        Log::Error("[NavMesh] the level spans " + std::to_string(across) + " x " + std::to_string(deep) +
                   " cells, more than the bake allows; nothing baked");
        return {};
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Every triangle starts as a blocker. One flagged walkable becomes floor only if its normal
    // points up within the slope limit, at 45 degrees a y of at least about 0.707; a zero-area
    // triangle has no normal and stays a blocker.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    const float minUp = std::cos(s.agentSlope * 3.14159265f / 180.0f);
    for (int i = 0; i < nt; ++i) {
        if (!g.walkable[i]) continue;
        const glm::vec3& a = g.vertices[g.triangles[3 * i]];
        glm::vec3 n =
            glm::cross(g.vertices[g.triangles[3 * i + 1]] - a, g.vertices[g.triangles[3 * i + 2]] - a);
        float len = glm::length(n);
        if (len > 0.0f && n.y / len >= minUp) areas[i] = RC_WALKABLE_AREA;
    }

    // Monotone regions skip the distance field: a quarter faster than watershed regions, at
    // the price of longer, thinner polygons that the crowd's path smoothing irons out.
    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    bool ok = solid && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, verts, nv, g.triangles.data(), areas.data(), nt, *solid,
                                   cfg.walkableClimb);
    if (ok) {
        // The first filter can make low obstacles walkable, so it runs before the two that remove
        // ledges and spans without headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        // Erosion comes before the regions, so polygons already keep the agent's radius from walls
        // and an agent's centre may go up to their edge.
        ok =
            rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
            rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    if (!ok) {
        Log::Error("[NavMesh] the bake failed; nothing baked");
        return {};
    }
    if (pmesh->npolys == 0) return {};
    // Detour's default filter skips polygons whose flags are all zero, so walkable ones need a bit
    // set.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    std::memcpy(p.bmin, pmesh->bmin, sizeof p.bmin);
    std::memcpy(p.bmax, pmesh->bmax, sizeof p.bmax);
    // Recast puts its surface one cell height above the floor it came from; agents stand
    // on the floor itself.
    p.bmin[1] -= cfg.ch;
    p.bmax[1] -= cfg.ch;
    // Polygon vertices are cell counts from bmin and moved with it; detail vertices are world
    // positions and must be lowered one by one.
    for (int i = 0; i < dmesh->nverts; ++i)
        dmesh->verts[3 * i + 1] -= cfg.ch;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        Log::Error("[NavMesh] the navmesh data could not be made; nothing baked");
        return {};
    }
    // The block belongs to Detour's allocator; copying it out lets callers hold a plain vector.
    std::vector<uint8_t> out(data, data + size);
    dtFree(data);
    return out;
}

} // namespace engine
