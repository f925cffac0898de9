/*
 * Turns the input triangles into the bytes of one Detour tile in a single pass. configFor converts
 * the agent type's sizes into grid cells, then buildNavMeshData runs the Recast stages in order,
 * from heightfield to polygon and detail mesh, and packs the last two for Detour. Every stage
 * reads what an earlier one produced, so the order is fixed. RecastParts owns the intermediate
 * structures, so each early return frees them, and a failure comes back as text in the result.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstring>

namespace st {

namespace {

// The one polygon flag every walkable polygon carries; Detour's default filter needs non-zero.
constexpr unsigned short kWalkFlag = 1;

// Recast's free functions accept null, so a build that stops halfway releases just the parts it
// had allocated.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

rcConfig configFor(const NavInputGeometry& g, const NavAgentType& t) {
    rcConfig c;
    // Fields not assigned below stay zero, among them the tile and border sizes, which suits a
    // mesh made as one tile.
    std::memset(&c, 0, sizeof c);
    c.cs = t.cellSize;
    c.ch = t.cellHeight;
    c.walkableSlopeAngle = t.maxSlope;
    // Height and radius round up and climb rounds down, so the grid never grants an agent more
    // room than it has. With cells 0.3 wide and 0.2 high, a height of 1.9 gives 9.5, so 10 cells;
    // a climb of 0.5 gives 2.5, so 2; a radius of 0.5 gives 1.67, so 2.
    c.walkableHeight = static_cast<int>(std::ceil(t.height / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(t.climb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(t.radius / c.cs));
    // Twelve world units expressed in cells: 48 when a cell is 0.25 wide.
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Both areas are counted in cells, so their real size changes with cellSize: 64 cells of 0.25
    // by 0.25 cover 4 square units.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = 6.0f * c.cs;
    c.detailSampleMaxError = 1.0f * c.ch;
    Vec3 mn, mx;
    g.bounds(mn, mx);
    // Headroom above the highest surface so an agent standing on it has its clearance.
    mx.y += t.height;
    for (int i = 0; i < 3; ++i) {
        c.bmin[i] = mn[i];
        c.bmax[i] = mx[i];
    }
    // Needs the final bounds and cell size, so it comes last.
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return c;
}

}  // namespace

NavMeshBuildResult buildNavMeshData(const NavInputGeometry& g, const NavAgentType& t) {
    const auto started = std::chrono::steady_clock::now();
    NavMeshBuildResult r;
    auto fail = [&](const char* what) {
        r.ok = false;
        r.error = what;
        return r;
    };
    // Input made of obstacles alone passes this test and is caught after the split below.
    if (g.empty()) return fail("no walkable geometry");

    rcContext ctx(false);
    rcConfig cfg = configFor(g, t);
    RecastParts p;

    p.solid = rcAllocHeightfield();
    if (!p.solid || !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("could not create the heightfield");

    // Walkable ground first, then obstacles: where spans merge, the taller obstacle keeps its
    // unwalkable mark only if it is added after the ground beneath it.
    const int nt = g.triangleCount();
    std::vector<int> groundTris, obstacleTris;
    // Both lists keep indices into the same shared vertex array; only the triangles are divided.
    for (int i = 0; i < nt; ++i) {
        auto& dst = g.obstacleFlags()[i] ? obstacleTris : groundTris;
        dst.insert(dst.end(), g.triangles() + 3 * i, g.triangles() + 3 * i + 3);
    }
    if (groundTris.empty()) return fail("no walkable geometry");
    const int ng = static_cast<int>(groundTris.size() / 3);
    // Marking only raises triangles within the slope limit. Steeper ones keep the null area but
    // are still rasterised, so they block instead of leaving a hole.
    std::vector<unsigned char> groundAreas(ng, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices(), g.vertexCount(), groundTris.data(), ng,
                            groundAreas.data());
    if (!rcRasterizeTriangles(&ctx, g.vertices(), g.vertexCount(), groundTris.data(), groundAreas.data(), ng,
                              *p.solid, cfg.walkableClimb))
        return fail("could not rasterise the ground");
    if (!obstacleTris.empty()) {
        const int no = static_cast<int>(obstacleTris.size() / 3);
        // Obstacle triangles skip the slope marking, so even a flat top enters the heightfield as
        // unwalkable.
        std::vector<unsigned char> obstacleAreas(no, RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, g.vertices(), g.vertexCount(), obstacleTris.data(), obstacleAreas.data(),
                                  no, *p.solid, cfg.walkableClimb))
            return fail("could not rasterise the obstacles");
    }

    // The order matters: this filter can make an unwalkable span walkable when its top is within
    // walkableClimb of a walkable span below, such as a kerb 2 cells high with a climb of 2. The
    // next two then take away ledges and places without headroom, including among the spans just
    // added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

    p.chf = rcAllocCompactHeightfield();
    if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf))
        return fail("could not build the compact heightfield");
    // The compact heightfield no longer needs the solid one, so its memory goes early. The null
    // keeps the destructor from freeing it twice.
    rcFreeHeightField(p.solid);
    p.solid = nullptr;
    // Pulls the walkable area back from walls and edges by the agent's radius, so later path
    // searches can treat the agent as a point. Regions must be built from the shrunken area.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return fail("could not erode the walkable area");

    if (t.partition == NavPartition::Monotone) {
        if (!rcBuildRegionsMonotone(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
            return fail("could not build regions");
    } else {
        // This way of partitioning grows regions from the distance field, so the field must exist
        // first; the monotone way does without it.
        if (!rcBuildDistanceField(&ctx, *p.chf)) return fail("could not build the distance field");
        if (!rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
            return fail("could not build regions");
    }

    p.contours = rcAllocContourSet();
    if (!p.contours || !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours))
        return fail("could not build contours");
    p.pmesh = rcAllocPolyMesh();
    if (!p.pmesh || !rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.pmesh))
        return fail("could not build the polygon mesh");
    p.dmesh = rcAllocPolyMeshDetail();
    if (!p.dmesh || !rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                           *p.dmesh))
        return fail("could not build the detail mesh");
    if (p.pmesh->npolys == 0) return fail("nothing is walkable for this agent type");
    // Detour stores vertex indices in 16 bits and refuses a tile with this many.
    if (p.pmesh->nverts >= 0xffff) return fail("too many vertices for a single tile");

    for (int i = 0; i < p.pmesh->npolys; ++i)
        p.pmesh->flags[i] = p.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    // Zero also means no off-mesh connections and tile position 0, 0, 0, the position
    // navTileDataConsistent insists on when the data is loaded.
    std::memset(&params, 0, sizeof params);
    params.verts = p.pmesh->verts;
    params.vertCount = p.pmesh->nverts;
    params.polys = p.pmesh->polys;
    params.polyAreas = p.pmesh->areas;
    params.polyFlags = p.pmesh->flags;
    params.polyCount = p.pmesh->npolys;
    params.nvp = p.pmesh->nvp;
    params.detailMeshes = p.dmesh->meshes;
    params.detailVerts = p.dmesh->verts;
    params.detailVertsCount = p.dmesh->nverts;
    params.detailTris = p.dmesh->tris;
    params.detailTriCount = p.dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = t.height;
    params.walkableRadius = t.radius;
    params.walkableClimb = t.climb;
    rcVcopy(params.bmin, p.pmesh->bmin);
    rcVcopy(params.bmax, p.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return fail("could not create the Detour data");
    // Detour allocated the buffer, so it is copied into the result and returned through dtFree;
    // the caller gets plain bytes with no Detour ownership.
    r.data.assign(navData, navData + navDataSize);
    dtFree(navData);
    r.polygonCount = p.pmesh->npolys;
    r.ok = true;
    // Only a successful build reports a time; after a failure it stays 0.
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return r;
}

}  // namespace st
