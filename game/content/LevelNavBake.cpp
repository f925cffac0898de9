/*
 * Runs a fresh Host for each name in the level list, loads that level and bakes its meshes, adding
 * load failures and failed bakes into one count.
 */
#include "game/content/LevelNavBake.h"

#include "engine/host/Host.h"
#include "engine/navigation/NavBake.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/GameTypes.h"
#include "game/shared/Names.h"

#include <algorithm>
#include <ostream>

namespace st::game {

int bakeLevelNavMeshes(const std::filesystem::path& contentDir, std::ostream& report,
                       const std::filesystem::path& cacheDir) {
    int failures = 0;
    for (std::string_view level : scenes::Levels) {
        HostOptions options;
        options.contentDir = contentDir;
        options.registerTypes = [](TypeRegistry& t) { registerGameTypes(t); };
        Host host(options);
        // The cache folder has to be chosen before bakeNavMeshes runs for this host.
        if (!cacheDir.empty()) host.world().system<NavigationSystem>()->cache().setDirectory(cacheDir);
        const bool read = host.loadProject();
        const auto& list = host.scenes().buildList();
        // A failed project read makes every level count as not listed, so it adds one failure per
        // level.
        const bool listed = read && std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.name == level; });
        if (!listed || !host.scenes().loadScene(level)) {
            report << level << ": not loaded\n";
            ++failures;
            continue;
        }
        for (const NavBakeEntry& e : bakeNavMeshes(host.world())) {
            report << level << ": " << e.agentType << " " << (e.ok ? (e.built ? "built" : "already cached") : "failed: " + e.error)
                   << " (" << e.polygonCount << " polygons, " << e.seconds << " s) " << e.file.generic_string() << "\n";
            // A mesh that was already cached adds 0, so three entries with one failed add 1.
            failures += e.ok ? 0 : 1;
        }
    }
    return failures;
}

}  // namespace st::game
