// One agent type's navigation mesh in use: the Detour mesh made from cached bytes, a query for
// nearest points and path lengths, and the crowd that moves that type's agents.
#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavAgentType.h"
#include "engine/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <cstdint>
#include <optional>
#include <vector>

class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace st {

class NavMeshAgent;

struct NavPoint {
    dtPolyRef poly = 0;
    Vec3 position{0.0f};
};

// Whether `data` is a single Detour tile laid out as dtCreateNavMeshData writes it: sections that
// add up to the size, indices inside their arrays, finite coordinates. Only such data reaches
// Detour.
bool navTileDataConsistent(const unsigned char* data, size_t size);

class NavMeshInstance {
public:
    NavMeshInstance(const NavAgentType& type, uint64_t key, NavMeshBytes bytes);
    ~NavMeshInstance();
    NavMeshInstance(const NavMeshInstance&) = delete;
    NavMeshInstance& operator=(const NavMeshInstance&) = delete;

    bool valid() const { return crowd_ != nullptr; }
    uint64_t key() const { return key_; }
    const NavAgentType& type() const { return type_; }
    const dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    dtCrowd* crowd() const { return crowd_; }
    const dtQueryFilter* filter() const;

    // The nearest point on the mesh within the box of `halfExtents` around p.
    std::optional<NavPoint> nearest(const Vec3& p, const Vec3& halfExtents) const;
    // Islands are the mesh's connected parts: from a polygon, only its own island is reachable.
    int islandOf(dtPolyRef poly) const;
    // The nearest point within the box that lies on the given island.
    std::optional<NavPoint> nearestOnIsland(const Vec3& p, const Vec3& halfExtents, int island) const;
    // The turning points of the shortest walk between two mesh points, `from` first, at most
    // `maxCorners` of them. When `to` cannot be reached the walk ends at the reachable point
    // nearest it; empty when nothing can be found.
    std::vector<Vec3> pathCorners(const NavPoint& from, const NavPoint& to, int maxCorners) const;

    // Crowd slots: which agent stands in each slot (null where free).
    int capacity() const { return static_cast<int>(slots_.size()); }
    int agentCount() const { return agentCount_; }
    NavMeshAgent* agentIn(int slot) const { return slots_[slot]; }
    // Adds to the crowd; -1 when the crowd is full or the point is off the mesh.
    int add(NavMeshAgent& agent, const Vec3& position, const void* params);
    void remove(int slot);
    // Makes a fresh crowd of `capacity` slots; every agent must have been removed first.
    bool resetCrowd(int capacity);

private:
    void findIslands();

    NavAgentType type_;
    uint64_t key_;
    NavMeshBytes bytes_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavMeshAgent*> slots_;
    int agentCount_ = 0;
    std::vector<int> islands_;  // per polygon of the single tile
};

}  // namespace st
