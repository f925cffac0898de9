// Frame step 8: moves every enabled NavMeshAgent with one DetourCrowd per agent type, then puts
// each object where its agent stands, turned towards its velocity. Meshes come from the cache
// (memory, then the cache directory) keyed by the scene's navigation input as it stands when the
// first agent needs a mesh; only a missing one is built, once per scene.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/navigation/NavAgentType.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshInstance.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace st {

class NavMeshAgent;
class World;

// Where meshes are cached unless the host says otherwise: navmesh-cache beside the running
// program (in the build directory for a built program).
std::filesystem::path defaultNavMeshCacheDirectory();

class NavigationSystem : public System {
public:
    explicit NavigationSystem(std::filesystem::path cacheDirectory = defaultNavMeshCacheDirectory());
    ~NavigationSystem() override;

    // The agent-type table. Edit it before agents first move; meshes loaded earlier keep the
    // settings they were made with until the scene changes.
    std::vector<NavAgentType>& agentTypes() { return types_; }
    const std::vector<NavAgentType>& agentTypes() const { return types_; }
    int agentTypeIndex(std::string_view name) const;

    NavMeshCache& cache() { return cache_; }
    struct Stats {
        int builds = 0;       // meshes made with Recast
        int diskLoads = 0;    // meshes read from the cache directory
        int memoryLoads = 0;  // meshes taken from this process's memory
    };
    const Stats& stats() const { return stats_; }

    // The world's navigation input: every active, enabled NavMeshSource.
    static NavInputGeometry collectGeometry(World& world);
    // The mesh of one agent type for the world's current sources: loaded from the cache, or
    // built and stored when missing. Null when nothing is walkable for that type.
    NavMeshInstance* meshFor(World& world, int typeIndex);
    // The mesh of one agent type if it is already in use in this scene; never builds or loads
    // one (debug drawing).
    const NavMeshInstance* loadedMesh(int typeIndex) const {
        return typeIndex >= 0 && typeIndex < static_cast<int>(slots_.size()) ? slots_[typeIndex].mesh.get() : nullptr;
    }
    // The mesh point nearest `p` for an agent type, searching up to `reach` metres each way.
    std::optional<Vec3> nearestPoint(World& world, std::string_view agentType, const Vec3& p, float reach = 50.0f);

    void navigate(World& world, float dt) override;
    void sceneUnloading(World& world) override;
    // A NavMeshSource came or went: the input is gathered again before agents next move, as
    // long as no mesh of this scene is in use yet (later changes wait for the next scene).
    void sourcesChanged();

private:
    friend class NavMeshAgent;
    struct TypeSlot {
        std::unique_ptr<NavMeshInstance> mesh;
        bool failed = false;  // nothing walkable for this key; not retried until the input changes
        uint64_t failedKey = 0;
    };

    // NavMeshAgent's side.
    void agentEnabled(NavMeshAgent& a);
    void agentDisabled(NavMeshAgent& a);
    bool setDestination(NavMeshAgent& a, const Vec3& point);
    void resetPath(NavMeshAgent& a);
    bool warp(NavMeshAgent& a, const Vec3& point);
    bool pathPending(const NavMeshAgent& a) const;
    bool hasPath(const NavMeshAgent& a) const;
    float remainingDistance(const NavMeshAgent& a) const;
    Vec3 velocity(const NavMeshAgent& a) const;

    void refreshInput(World& world);
    bool place(World& world, NavMeshAgent& a, const Vec3& position);
    void takeOut(NavMeshAgent& a);
    bool growCrowd(NavMeshInstance& mesh);
    bool requestTarget(NavMeshAgent& a, bool fullSearch);
    void syncAgent(NavMeshAgent& a);
    void writeBack(NavMeshInstance& mesh, float dt);
    NavMeshInstance* instanceOf(const NavMeshAgent& a) const;

    std::vector<NavAgentType> types_;
    NavMeshCache cache_;
    Stats stats_;
    std::vector<TypeSlot> slots_;
    NavInputGeometry geometry_;
    bool sourcesDirty_ = true;
    bool inputFrozen_ = false;  // a mesh of this scene is in use
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in or out of a crowd
};

}  // namespace st
