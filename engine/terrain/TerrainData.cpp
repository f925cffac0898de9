/*
 * Stores the two maps as flat row-major arrays and serves them as nested blocks. Block calls go
 * through checkRect() first, and the setters then check the whole block before writing any of it,
 * so a refused write leaves the map, the version and the edit list as they were. Accepted writes
 * end in recordEdit(), which numbers them and calls the listener; a reader that remembers the last
 * version it saw catches up through editsSince(). resize() starts the maps afresh and drops the
 * listed edits.
 */
#include "engine/terrain/TerrainData.h"

#include "engine/core/Trace.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace st {

namespace {

// How many writes are listed for the renderer before the oldest are folded into whole-map edits.
constexpr size_t kMaxListedEdits = 256;

std::string rectText(const char* op, long long x, long long y, long long w, long long h) {
    return std::string(op) + "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
           std::to_string(h) + ")";
}

}  // namespace

// Starts with small valid maps, so sampling works before an owner calls resize().
TerrainData::TerrainData() { resize(33, 33, 16, 16, 1, Vec3(100.0f, 20.0f, 100.0f)); }

void TerrainData::resize(int heightmapWidth, int heightmapHeight, int alphamapWidth, int alphamapHeight, int layers,
                         const Vec3& size, float flatHeight) {
    // Two samples per side are the least that form a cell; sampleHeight() needs this for hmWidth_
    // - 2 to be a valid column.
    hmWidth_ = std::max(2, heightmapWidth);
    hmHeight_ = std::max(2, heightmapHeight);
    alphaWidth_ = std::max(1, alphamapWidth);
    alphaHeight_ = std::max(1, alphamapHeight);
    layers_ = std::max(1, layers);
    // The height extent may be 0 (a terrain flat at its base); the ground's extent may not.
    size_ = Vec3(std::max(size.x, 1e-3f), std::max(size.y, 0.0f), std::max(size.z, 1e-3f));
    // The cast comes first so that the product is computed in size_t, not int.
    heights_.assign(static_cast<size_t>(hmWidth_) * hmHeight_, std::clamp(flatHeight, 0.0f, 1.0f));
    alphas_.assign(static_cast<size_t>(alphaWidth_) * alphaHeight_ * layers_, 0.0f);
    // A sample's weights sit side by side, so stepping by layers_ hits layer 0 of each sample:
    // with 2 layers, indices 0, 2, 4.
    for (size_t i = 0; i < alphas_.size(); i += layers_) alphas_[i] = 1.0f;
    ++version_;
    edits_.clear();
    // Readers at an older version now get whole-map edits from editsSince(), which is how they
    // learn of a resize; the listener is not called for it.
    forgottenUpTo_ = version_;
}

TerrainStatus TerrainData::refuse(std::string what) const {
    if (log_) log_->debugError("Terrain: " + what);
    return TerrainStatus{std::move(what)};
}

TerrainStatus TerrainData::checkRect(const char* op, int x, int y, int w, int h, int mapW, int mapH) const {
    const std::string call = rectText(op, x, y, w, h);
    if (w <= 0 || h <= 0) return refuse(call + " refused: the block is empty");
    if (x < 0 || y < 0) return refuse(call + " refused: the block starts before the map's first sample");
    // Summed as long long because x + w could overflow int. On a map 129 wide, x = 120 with w = 9
    // just fits and w = 10 is refused.
    if (static_cast<long long>(x) + w > mapW)
        return refuse(call + " refused: the block reaches past the map's width of " + std::to_string(mapW));
    if (static_cast<long long>(y) + h > mapH)
        return refuse(call + " refused: the block reaches past the map's height of " + std::to_string(mapH));
    return {};
}

void TerrainData::recordEdit(TerrainMap map, int x, int y, int w, int h) {
    ++version_;
    edits_.push_back(TerrainEdit{version_, map, x, y, w, h});
    // The 257th edit pushes out the oldest, whose version becomes the new forgottenUpTo_.
    while (edits_.size() > kMaxListedEdits) {
        forgottenUpTo_ = edits_.front().version;
        edits_.pop_front();
    }
    if (listener_) listener_(edits_.back());
}

std::vector<TerrainEdit> TerrainData::editsSince(uint64_t version) const {
    std::vector<TerrainEdit> out;
    // With forgottenUpTo_ at 5, a reader at version 3 gets two whole-map edits stamped 5 and then
    // edits 6 onward, while a reader at 5 gets just 6 onward. Both maps are listed because which
    // of them the forgotten edits touched is no longer known.
    if (version < forgottenUpTo_) {
        out.push_back(TerrainEdit{forgottenUpTo_, TerrainMap::Heights, 0, 0, hmWidth_, hmHeight_});
        out.push_back(TerrainEdit{forgottenUpTo_, TerrainMap::Alphamaps, 0, 0, alphaWidth_, alphaHeight_});
    }
    for (const TerrainEdit& e : edits_)
        if (e.version > version) out.push_back(e);
    return out;
}

TerrainResult<HeightBlock> TerrainData::getHeights(int x, int y, int w, int h) const {
    TerrainResult<HeightBlock> r;
    if (TerrainStatus s = checkRect("getHeights", x, y, w, h, hmWidth_, hmHeight_); !s) {
        r.error = std::move(s.error);
        return r;
    }
    r.value.resize(h);
    for (int row = 0; row < h; ++row) {
        const float* src = &heights_[static_cast<size_t>(y + row) * hmWidth_ + x];
        r.value[row].assign(src, src + w);
    }
    return r;
}

TerrainStatus TerrainData::setHeights(int x, int y, const HeightBlock& block) {
    const int h = static_cast<int>(block.size());
    // The first row sets the width. An empty block gives 0, which checkRect() refuses.
    const int w = h ? static_cast<int>(block[0].size()) : 0;
    if (TerrainStatus s = checkRect("setHeights", x, y, w, h, hmWidth_, hmHeight_); !s) return s;
    for (const auto& row : block) {
        if (static_cast<int>(row.size()) != w)
            return refuse(rectText("setHeights", x, y, w, h) + " refused: the block's rows differ in length");
        // NaN compares false with both bounds, so the clamp below would not catch it.
        for (float v : row)
            if (!std::isfinite(v)) return refuse(rectText("setHeights", x, y, w, h) + " refused: a height is not a number");
    }
    for (int row = 0; row < h; ++row) {
        float* dst = &heights_[static_cast<size_t>(y + row) * hmWidth_ + x];
        // Out-of-range heights are clamped instead of refused, because the collider's grid
        // declares 0 and 1 as its bounds.
        for (int col = 0; col < w; ++col) dst[col] = std::clamp(block[row][col], 0.0f, 1.0f);
    }
    recordEdit(TerrainMap::Heights, x, y, w, h);
    return {};
}

TerrainResult<AlphaBlock> TerrainData::getAlphamaps(int x, int y, int w, int h) const {
    TerrainResult<AlphaBlock> r;
    if (TerrainStatus s = checkRect("getAlphamaps", x, y, w, h, alphaWidth_, alphaHeight_); !s) {
        r.error = std::move(s.error);
        return r;
    }
    r.value.resize(h);
    for (int row = 0; row < h; ++row) {
        r.value[row].resize(w);
        for (int col = 0; col < w; ++col) {
            // In a map 16 samples wide with 2 layers, column 3 of row 1 starts at (16 + 3) * 2 =
            // 38.
            const float* src = &alphas_[(static_cast<size_t>(y + row) * alphaWidth_ + x + col) * layers_];
            r.value[row][col].assign(src, src + layers_);
        }
    }
    return r;
}

// Weights are stored as given: unlike heights they are not clamped, and nothing makes a sample's
// weights add up to 1.
TerrainStatus TerrainData::setAlphamaps(int x, int y, const AlphaBlock& block) {
    const int h = static_cast<int>(block.size());
    const int w = h ? static_cast<int>(block[0].size()) : 0;
    if (TerrainStatus s = checkRect("setAlphamaps", x, y, w, h, alphaWidth_, alphaHeight_); !s) return s;
    for (const auto& row : block) {
        if (static_cast<int>(row.size()) != w)
            return refuse(rectText("setAlphamaps", x, y, w, h) + " refused: the block's rows differ in length");
        for (const auto& cell : row) {
            if (static_cast<int>(cell.size()) != layers_)
                return refuse(rectText("setAlphamaps", x, y, w, h) + " refused: a sample has " +
                              std::to_string(cell.size()) + " layer weights, the map has " + std::to_string(layers_));
            for (float v : cell)
                if (!std::isfinite(v))
                    return refuse(rectText("setAlphamaps", x, y, w, h) + " refused: a weight is not a number");
        }
    }
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            std::copy(block[row][col].begin(), block[row][col].end(),
                      &alphas_[(static_cast<size_t>(y + row) * alphaWidth_ + x + col) * layers_]);
    recordEdit(TerrainMap::Alphamaps, x, y, w, h);
    return {};
}

float TerrainData::heightSample(int column, int row) const {
    column = std::clamp(column, 0, hmWidth_ - 1);
    row = std::clamp(row, 0, hmHeight_ - 1);
    return heights_[static_cast<size_t>(row) * hmWidth_ + column];
}

float TerrainData::sampleHeight(const Vec3& worldPosition) const {
    const Vec3 local = worldPosition - position_;
    // Turns metres into a fractional column. With 5 samples over 100 m, local x = 30 gives 1.2, so
    // column 1 counts for 80% and column 2 for 20%.
    const float fx = std::clamp(local.x / size_.x * (hmWidth_ - 1), 0.0f, static_cast<float>(hmWidth_ - 1));
    const float fz = std::clamp(local.z / size_.z * (hmHeight_ - 1), 0.0f, static_cast<float>(hmHeight_ - 1));
    // On the far edge fx equals hmWidth_ - 1; holding c0 one column back gives tx = 1, so the edge
    // sample takes the full weight and c0 + 1 stays on the map.
    const int c0 = std::min(static_cast<int>(fx), hmWidth_ - 2);
    const int r0 = std::min(static_cast<int>(fz), hmHeight_ - 2);
    const float tx = fx - c0, tz = fz - r0;
    const float h00 = heightSample(c0, r0), h10 = heightSample(c0 + 1, r0);
    const float h01 = heightSample(c0, r0 + 1), h11 = heightSample(c0 + 1, r0 + 1);
    const float h = (h00 * (1 - tx) + h10 * tx) * (1 - tz) + (h01 * (1 - tx) + h11 * tx) * tz;
    return position_.y + h * size_.y;
}

}  // namespace st
