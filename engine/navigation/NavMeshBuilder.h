// Builds a single-tile Detour navigation mesh with Recast from static geometry for one agent
// type. Slow (tenths of a second for a city district): run it in a bake step or behind the cache.
#pragma once

#include "engine/navigation/NavAgentType.h"
#include "engine/navigation/NavInputGeometry.h"

#include <string>
#include <vector>

namespace st {

struct NavMeshBuildResult {
    bool ok = false;
    std::string error;                 // what went wrong when !ok
    std::vector<unsigned char> data;   // dtCreateNavMeshData output, ready for dtNavMesh::init
    int polygonCount = 0;
    double seconds = 0.0;              // wall time of the build
};

NavMeshBuildResult buildNavMeshData(const NavInputGeometry& geometry, const NavAgentType& type);

}  // namespace st
