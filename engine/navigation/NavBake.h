// The bake step: builds and saves the navigation mesh of every agent type for the scene now in
// the world, so that loading the level later only reads files. Meshes already in the cache
// directory for the same input are left as they are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace st {

class World;

struct NavBakeEntry {
    std::string agentType;
    uint64_t key = 0;
    std::filesystem::path file;
    bool ok = false;
    bool built = false;   // false: the file was already there
    std::string error;
    double seconds = 0.0;
    int polygonCount = 0;
};

// One entry per agent type; none when the scene has no navigation input. Installs navigation
// in the world if it is not there yet; the files go to its cache directory.
std::vector<NavBakeEntry> bakeNavMeshes(World& world);

}  // namespace st
