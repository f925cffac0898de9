/*
 * Collects the scene geometry once, then hashes it with each agent type's settings into a cache
 * key and builds only where no usable mesh is stored under that key. A failed type is recorded in
 * its own entry and the loop goes on.
 */
#include "engine/navigation/NavBake.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"

namespace st {

std::vector<NavBakeEntry> bakeNavMeshes(World& world) {
    if (!world.system<NavigationSystem>()) installNavigation(world);
    NavigationSystem& nav = *world.system<NavigationSystem>();
    const NavInputGeometry geometry = NavigationSystem::collectGeometry(world);
    std::vector<NavBakeEntry> out;
    if (geometry.empty()) return out;
    for (const NavAgentType& type : nav.agentTypes()) {
        NavBakeEntry e;
        e.agentType = type.name;
        e.key = geometry.key(type);
        e.file = nav.cache().fileFor(e.key);
        // With an error code, a failed file check yields false instead of throwing, and the mesh
        // is built.
        std::error_code ec;
        const auto hit = std::filesystem::exists(e.file, ec) ? nav.cache().find(e.key) : std::nullopt;
        if (hit && navTileDataConsistent(hit->data->data(), hit->data->size())) {
            e.ok = true;
            out.push_back(std::move(e));
            continue;
        }
        NavMeshBuildResult r = buildNavMeshData(geometry, type);
        e.built = true;
        e.seconds = r.seconds;
        e.polygonCount = r.polygonCount;
        if (!r.ok) {
            e.error = r.error;
        } else {
            // A mesh that was built but not stored ends with built true and ok false.
            e.ok = nav.cache().store(e.key, std::move(r.data), &e.error);
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace st
