// The bake step for the levels' path-finding: loads every level of the build list and saves the
// navigation mesh of each agent type its districts need into the mesh cache, so that playing a
// level only reads files (no mesh is built on the main loop). Meshes already cached for the same
// input are left as they are.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace st::game {

// One line per mesh to `report`; returns the number of levels or meshes that failed. An empty
// cacheDir keeps the engine's default (navmesh-cache beside the running program).
int bakeLevelNavMeshes(const std::filesystem::path& contentDir, std::ostream& report,
                       const std::filesystem::path& cacheDir = {});

}  // namespace st::game
