/*
 * Makes stored tile bytes usable at run time: it checks them, loads them into a Detour mesh, and
 * sets up a query for lookups and a crowd for moving agents. The constructor also labels every
 * polygon with its island, a group joined by links, so that a search can be limited to one
 * connected part of the mesh. The lookups need both query and crowd and return an empty result
 * when either is absent. slots_ mirrors the crowd's agent indices, so add, remove and resetCrowd
 * change the two together.
 */
#include "engine/navigation/NavMeshInstance.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace st {

namespace {

// Size of the node pool of the path search. A search that uses it up ends with a partial path
// towards the goal.
constexpr int kQueryNodes = 4096;

void setAvoidanceLevels(dtCrowd& crowd) {
    // Four levels of sampling effort, cheapest first; agents use level 1.
    dtObstacleAvoidanceParams params;
    // Starts from Detour's own defaults, copied before the loop overwrites entry 0, so only the
    // four fields set below differ from them.
    std::memcpy(&params, crowd.getObstacleAvoidanceParams(0), sizeof params);
    const unsigned char levels[4][3] = {{5, 1, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = levels[i][0];
        params.adaptiveRings = levels[i][1];
        params.adaptiveDepth = levels[i][2];
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

// Rounds up to a multiple of 4, so 12 stays 12 and 13 becomes 16. The argument is 64 bits wide so
// that count times size cannot overflow before the counts' cap brings the result into int range.
int align4(long long x) { return static_cast<int>((x + 3) & ~3ll); }

}  // namespace

// Works in stages that rely on each other: the header's counts are bounded before they are
// multiplied, the section sizes must add up to the data's size before any pointer is formed, and
// only then are the indices inside the sections read and compared. Moving a later check forward
// could read past the end of the data.
bool navTileDataConsistent(const unsigned char* data, size_t size) {
    // The layout dtCreateNavMeshData writes; Detour itself reads the sections without checking
    // them against the data's size, and follows the indices inside without bounds.
    if (!data || size < sizeof(dtMeshHeader) || size > (1u << 30)) return false;
    // Structures are copied out with memcpy throughout, because a byte buffer promises no
    // alignment for them.
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    constexpr int kMaxCount = 1 << 24;
    for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                  h.bvNodeCount, h.offMeshConCount})
        if (n < 0 || n > kMaxCount) return false;
    // Off-mesh polygons lie at the end, from offMeshBase on: with 10 polygons and a base of 8, at
    // most 2 connections fit. The base is bounded first, so the subtraction cannot go negative.
    if (h.x != 0 || h.y != 0 || h.layer != 0 || h.polyCount == 0 || h.vertCount > 0xffff ||
        h.detailMeshCount > h.polyCount || h.offMeshBase < 0 || h.offMeshBase > h.polyCount ||
        h.offMeshConCount > h.polyCount - h.offMeshBase)
        return false;
    // A NaN would slip through ordinary range comparisons, since each of them is false for it.
    for (float f : {h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2], h.bvQuantFactor, h.walkableClimb,
                    h.walkableHeight, h.walkableRadius})
        if (!std::isfinite(f)) return false;
    // Listed in the order the sections have in the data; section() below uses the same indices.
    const long long sizes[] = {align4(sizeof(dtMeshHeader)),
                               align4(12ll * h.vertCount),
                               align4(static_cast<long long>(sizeof(dtPoly)) * h.polyCount),
                               align4(static_cast<long long>(sizeof(dtLink)) * h.maxLinkCount),
                               align4(static_cast<long long>(sizeof(dtPolyDetail)) * h.detailMeshCount),
                               align4(12ll * h.detailVertCount),
                               align4(4ll * h.detailTriCount),
                               align4(static_cast<long long>(sizeof(dtBVNode)) * h.bvNodeCount),
                               align4(static_cast<long long>(sizeof(dtOffMeshConnection)) * h.offMeshConCount)};
    long long total = 0;
    for (long long s : sizes) total += s;
    // Equality rejects spare bytes at the end as well as missing ones.
    if (total != static_cast<long long>(size)) return false;
    const unsigned char* at = data + sizes[0];
    // Each call moves on by one section, so the calls must go in ascending order without gaps.
    // That is why the links are stepped over with a call whose result is dropped.
    auto section = [&](int i) {
        const unsigned char* p = at;
        at += sizes[i];
        return p;
    };
    const unsigned char* verts = section(1);
    const unsigned char* polys = section(2);
    section(3);  // links: Detour rebuilds them when the tile is added
    const unsigned char* details = section(4);
    const unsigned char* detailVerts = section(5);
    const unsigned char* detailTris = section(6);
    const unsigned char* bvNodes = section(7);
    for (const unsigned char* v = verts; v < verts + 12ll * h.vertCount; v += 4) {
        float f;
        std::memcpy(&f, v, 4);
        if (!std::isfinite(f)) return false;
    }
    for (const unsigned char* v = detailVerts; v < detailVerts + 12ll * h.detailVertCount; v += 4) {
        float f;
        std::memcpy(&f, v, 4);
        if (!std::isfinite(f)) return false;
    }
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, polys + sizeof(dtPoly) * i, sizeof p);
        const bool offMesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        // A polygon's type must agree with its position, since the remaining checks, and Detour,
        // tell the two kinds apart by either.
        if (offMesh != (i >= h.offMeshBase)) return false;
        // An off-mesh connection has just its two ends. The upper limit is the length of the verts
        // and neis arrays read in the loop below.
        if (p.vertCount < (offMesh ? 2 : 3) || p.vertCount > DT_VERTS_PER_POLYGON) return false;
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return false;
            const unsigned short nei = p.neis[k];
            // A neighbour is stored as its index plus one, with 0 for an open edge. With 10
            // polygons, 10 means polygon 9 and is accepted, while 11 is refused.
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
            if (nei & DT_EXT_LINK) return false;  // a single tile has no neighbours outside it
        }
        if (offMesh) continue;
        // Ground polygon i uses detail mesh i, so every ground polygon needs an entry.
        if (i >= h.detailMeshCount) return false;
        dtPolyDetail d;
        std::memcpy(&d, details + sizeof(dtPolyDetail) * i, sizeof d);
        // Widened to 64 bits so that a huge base cannot wrap round and appear to fit.
        if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount || d.triCount == 0)
            return false;
        // Indices below p.vertCount name the polygon's own corners and the rest its extra detail
        // vertices: 4 corners and 2 extras allow 0 to 5. Each triangle takes 4 bytes, the last
        // holding edge flags, so only three are compared.
        for (int t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (detailTris[4ll * (d.triBase + t) + k] >= p.vertCount + d.vertCount) return false;
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n;
        std::memcpy(&n, bvNodes + sizeof(dtBVNode) * i, sizeof n);
        // A leaf holds a polygon index. An inner node holds a negative skip distance: -4 at node 3
        // jumps to node 7, which may equal the node count, where the walk ends, but not exceed it.
        if (n.i >= 0 ? n.i >= h.polyCount : static_cast<long long>(i) - n.i > h.bvNodeCount) return false;
        if (n.i < 0 && n.i == std::numeric_limits<int>::min()) return false;
    }
    if (h.bvNodeCount > 0 && h.bvQuantFactor <= 0.0f) return false;
    const unsigned char* offMesh = bvNodes + sizes[7];
    for (int i = 0; i < h.offMeshConCount; ++i) {
        dtOffMeshConnection c;
        std::memcpy(&c, offMesh + sizeof(dtOffMeshConnection) * i, sizeof c);
        if (c.poly < h.offMeshBase || c.poly >= h.polyCount) return false;
        for (float f : c.pos)
            if (!std::isfinite(f)) return false;
        if (!std::isfinite(c.rad)) return false;
    }
    return true;
}

// A failed step returns without throwing and the later steps do not run, so the object exists but
// its lookups find nothing. The order is needed: query and crowd are initialised with the mesh,
// and findIslands follows links Detour makes while adding the tile.
NavMeshInstance::NavMeshInstance(const NavAgentType& type, uint64_t key, NavMeshBytes bytes)
    : type_(type), key_(key), bytes_(std::move(bytes)) {
    if (!bytes_ || !navTileDataConsistent(bytes_->data(), bytes_->size())) return;
    // Detour keeps the tile data it is given; give it its own copy to free.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes_->size()), DT_ALLOC_PERM));
    if (!data) return;
    std::memcpy(data, bytes_->data(), bytes_->size());
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(data, static_cast<int>(bytes_->size()), DT_TILE_FREE_DATA))) {
        // A tile Detour refused stays ours to free.
        dtFreeNavMesh(mesh_);
        dtFree(data);
        mesh_ = nullptr;
        return;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes))) return;
    findIslands();
    resetCrowd(64);
}

NavMeshInstance::~NavMeshInstance() {
    // The crowd and the query point into the mesh, so the mesh goes last.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// The filter belongs to the crowd, which is why lookups that otherwise use only the query also
// require a crowd. The pointer dies with the crowd in resetCrowd.
const dtQueryFilter* NavMeshInstance::filter() const { return crowd_ ? crowd_->getFilter(0) : nullptr; }

// Drops all agents at once. Slot numbers handed out earlier mean nothing afterwards, and the
// agents are not told here, so the caller has to add them again.
bool NavMeshInstance::resetCrowd(int capacity) {
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    slots_.assign(capacity, nullptr);
    agentCount_ = 0;
    // The second argument is the largest agent radius the crowd expects, twice the type's own but
    // at least 1: a radius of 0.4 gives 1.0 and 0.75 gives 1.5.
    if (!crowd_ || !crowd_->init(capacity, std::max(type_.radius * 2.0f, 1.0f), mesh_)) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return false;
    }
    setAvoidanceLevels(*crowd_);
    return true;
}

std::optional<NavPoint> NavMeshInstance::nearest(const Vec3& p, const Vec3& halfExtents) const {
    if (!query_ || !crowd_) return std::nullopt;
    NavPoint out;
    float nearestPt[3];
    // Detour reports success with a null polygon when the box touches nothing, so both are tested.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, filter(), &out.poly, nearestPt)) || !out.poly)
        return std::nullopt;
    out.position = Vec3(nearestPt[0], nearestPt[1], nearestPt[2]);
    return out;
}

// Flood fill with an explicit stack, so a large mesh cannot exhaust the call stack. If polygons 0
// and 1 are linked and 2 stands alone, the labels become 0, 0, 1.
void NavMeshInstance::findIslands() {
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    if (!tile || !tile->header) return;
    const int n = tile->header->polyCount;
    islands_.assign(n, -1);
    std::vector<int> stack;
    int next = 0;
    for (int start = 0; start < n; ++start) {
        if (islands_[start] >= 0) continue;
        islands_[start] = next;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (unsigned int k = tile->polys[i].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const dtPolyRef ref = tile->links[k].ref;
                if (!ref) continue;
                const int j = static_cast<int>(mesh.decodePolyIdPoly(ref));
                if (j < n && islands_[j] < 0) {
                    // Labelled when pushed, not when popped, so no polygon enters the stack twice.
                    islands_[j] = next;
                    stack.push_back(j);
                }
            }
        }
        ++next;
    }
}

int NavMeshInstance::islandOf(dtPolyRef poly) const {
    if (!poly || !mesh_) return -1;
    const unsigned int i = mesh_->decodePolyIdPoly(poly);
    // A reference beyond the table, or a table never filled, gives -1, which nearestOnIsland
    // refuses.
    return i < islands_.size() ? islands_[i] : -1;
}

namespace {

// Keeps the closest point among the polygons of one island that a box query touches.
class NearestOnIsland : public dtPolyQuery {
public:
    NearestOnIsland(const NavMeshInstance& mesh, const Vec3& p, int island) : mesh_(mesh), p_(p), island_(island) {}
    // Detour may deliver the polygons in several batches, so the best result is kept in members
    // between calls. Squared distances are enough for comparing, and on a tie the earlier polygon
    // stays.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            if (mesh_.islandOf(refs[i]) != island_) continue;
            float c[3];
            if (dtStatusFailed(mesh_.query()->closestPointOnPoly(refs[i], &p_.x, c, nullptr))) continue;
            const Vec3 v(c[0], c[1], c[2]);
            const float d = glm::dot(v - p_, v - p_);
            if (d < bestDistance) {
                bestDistance = d;
                best.poly = refs[i];
                best.position = v;
            }
        }
    }
    NavPoint best;
    float bestDistance = std::numeric_limits<float>::max();

private:
    const NavMeshInstance& mesh_;
    Vec3 p_;
    int island_;
};

}  // namespace

std::optional<NavPoint> NavMeshInstance::nearestOnIsland(const Vec3& p, const Vec3& halfExtents, int island) const {
    if (!query_ || !crowd_ || island < 0) return std::nullopt;
    NearestOnIsland q(*this, p, island);
    query_->queryPolygons(&p.x, &halfExtents.x, filter(), &q);
    if (!q.best.poly) return std::nullopt;
    return q.best;
}

// Works in two steps: findPath gives the chain of polygons to cross, then findStraightPath pulls a
// line tight through it and yields the corners. When the chain stops short of the target, because
// the target is unreachable or over 256 polygons are needed, the corners end at the last polygon
// of the chain.
std::vector<Vec3> NavMeshInstance::pathCorners(const NavPoint& from, const NavPoint& to, int maxCorners) const {
    if (!query_ || !crowd_ || maxCorners <= 0) return {};
    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    query_->findPath(from.poly, to.poly, &from.position.x, &to.position.x, filter(), polys, &count, kMaxPolys);
    if (count == 0) return {};
    std::vector<float> xyz(static_cast<size_t>(maxCorners) * 3);
    int n = 0;
    // n receives the number of corners written; a path with more than maxCorners is cut off there.
    query_->findStraightPath(&from.position.x, &to.position.x, polys, count, xyz.data(), nullptr, nullptr, &n, maxCorners);
    std::vector<Vec3> corners;
    for (int i = 0; i < n; ++i) corners.emplace_back(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
    return corners;
}

// params must point to a dtCrowdAgentParams, as the cast cannot check it. The slot is the crowd's
// own index, and -1 means no crowd or no free place. The agent is stored as a bare pointer, so it
// has to be removed before it is destroyed.
int NavMeshInstance::add(NavMeshAgent& agent, const Vec3& position, const void* params) {
    if (!crowd_) return -1;
    const int slot = crowd_->addAgent(&position.x, static_cast<const dtCrowdAgentParams*>(params));
    if (slot < 0) return -1;
    slots_[slot] = &agent;
    ++agentCount_;
    return slot;
}

void NavMeshInstance::remove(int slot) {
    // An empty or out-of-range slot is ignored, so removing twice does not lower agentCount_
    // twice.
    if (!crowd_ || slot < 0 || slot >= capacity() || !slots_[slot]) return;
    crowd_->removeAgent(slot);
    slots_[slot] = nullptr;
    --agentCount_;
}

}  // namespace st
