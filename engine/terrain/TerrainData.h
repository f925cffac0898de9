// A terrain's maps: a height map of heightmapWidth x heightmapHeight samples holding fractions
// 0..1 of the height extent, and a texture-layer map of alphamapWidth x alphamapHeight samples
// with one weight per layer. Both cover size.x by size.z from the terrain's position. Blocks are
// read and written at sample coordinates; a block reaching outside a map is refused. Every
// accepted write is recorded with its rectangle so the renderer can update just that part.
#pragma once

#include "engine/core/Math.h"
#include "engine/terrain/TerrainBlocks.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace st {

class Log;

enum class TerrainMap { Heights, Alphamaps };

// One accepted write: which map, which rectangle of samples, and the version it made.
struct TerrainEdit {
    uint64_t version = 0;
    TerrainMap map = TerrainMap::Heights;
    int x = 0, y = 0, width = 0, height = 0;
};

class TerrainData {
public:
    TerrainData();
    // Sizes are clamped to at least 2 height samples and 1 texture sample per side and 1 layer.
    // Heights start at `flatHeight` (fraction) and layer 0 has the full weight.
    void resize(int heightmapWidth, int heightmapHeight, int alphamapWidth, int alphamapHeight, int layers,
                const Vec3& size, float flatHeight = 0.0f);

    int heightmapWidth() const { return hmWidth_; }
    int heightmapHeight() const { return hmHeight_; }
    int alphamapWidth() const { return alphaWidth_; }
    int alphamapHeight() const { return alphaHeight_; }
    int alphamapLayers() const { return layers_; }
    // Extent in metres: x and z covered by the maps, y the height a fraction of 1 stands for.
    const Vec3& size() const { return size_; }
    // World position of sample (0, 0) at height fraction 0 (the terrain object's position).
    const Vec3& position() const { return position_; }
    void setPosition(const Vec3& p) { position_ = p; }

    // Height block of w columns x h rows from column x, row y.
    TerrainResult<HeightBlock> getHeights(int x, int y, int w, int h) const;
    // Writes the block (rows of equal length) with its first sample at column x, row y; values
    // are clamped to 0..1.
    TerrainStatus setHeights(int x, int y, const HeightBlock& block);
    // Texture-weight block of w columns x h rows, every sample with alphamapLayers weights.
    TerrainResult<AlphaBlock> getAlphamaps(int x, int y, int w, int h) const;
    TerrainStatus setAlphamaps(int x, int y, const AlphaBlock& block);

    // One height sample (fraction), or the nearest edge sample for coordinates outside.
    float heightSample(int column, int row) const;
    // World height of the surface at a world position (bilinear between samples; positions
    // outside the terrain read the edge).
    float sampleHeight(const Vec3& worldPosition) const;

    // The height array, row-major [row][column], in fractions: physics reads it in place. Its
    // address changes only on resize.
    const float* heightArray() const { return heights_.data(); }
    // The texture weights, [row][column][layer].
    const std::vector<float>& alphaArray() const { return alphas_; }

    // Counts accepted writes and resizes.
    uint64_t version() const { return version_; }
    // The writes after `version`, oldest first. When older ones have been forgotten the answer
    // starts with a whole-map edit of each map.
    std::vector<TerrainEdit> editsSince(uint64_t version) const;

    // Where refusals are reported (debugError); none by default.
    void setLog(Log* log) { log_ = log; }
    // Called after every accepted write (the terrain wakes bodies over edited heights).
    void setEditListener(std::function<void(const TerrainEdit&)> listener) { listener_ = std::move(listener); }

private:
    TerrainStatus refuse(std::string what) const;
    TerrainStatus checkRect(const char* op, int x, int y, int w, int h, int mapW, int mapH) const;
    void recordEdit(TerrainMap map, int x, int y, int w, int h);

    int hmWidth_ = 0, hmHeight_ = 0, alphaWidth_ = 0, alphaHeight_ = 0, layers_ = 0;
    Vec3 size_{1.0f};
    Vec3 position_{0.0f};
    std::vector<float> heights_;
    std::vector<float> alphas_;
    uint64_t version_ = 0;
    uint64_t forgottenUpTo_ = 0;  // edits at or below this version are no longer listed
    std::deque<TerrainEdit> edits_;
    Log* log_ = nullptr;
    std::function<void(const TerrainEdit&)> listener_;
};

}  // namespace st
