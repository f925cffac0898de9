// The sizes of one kind of walker and the cell sizes its navigation mesh is built with. Each
// agent type gets its own mesh: a giant's radius closes streets a soldier walks through.
#pragma once

#include <string>
#include <vector>

namespace st {

enum class NavPartition { Watershed = 0, Monotone = 1 };

struct NavAgentType {
    std::string name;
    float radius = 0.4f;        // metres kept clear of walls
    float height = 2.0f;        // headroom needed
    float climb = 0.4f;         // highest step walked up
    float maxSlope = 45.0f;     // steepest walkable ground, degrees
    float cellSize = 0.3f;      // horizontal voxel size
    float cellHeight = 0.1f;    // vertical voxel size: the mesh floats up to one above the ground
    NavPartition partition = NavPartition::Watershed;
};

// The table every world starts with: "Humanoid" (soldiers, civilians, passengers) and "Giant"
// (brutes).
std::vector<NavAgentType> defaultNavAgentTypes();

}  // namespace st
