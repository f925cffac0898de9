// Blocks of terrain samples as they are read and written: rows along Z, columns along X (and
// layers for texture weights), and the result of a block operation that may be refused.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace st {

using HeightBlock = std::vector<std::vector<float>>;               // [row z][column x]
using AlphaBlock = std::vector<std::vector<std::vector<float>>>;   // [row z][column x][layer]

// Success, or the reason a block operation was refused (nothing was read or written then).
struct TerrainStatus {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// A block read: the value when ok, empty when refused.
template <class T>
struct TerrainResult {
    T value;
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

}  // namespace st
