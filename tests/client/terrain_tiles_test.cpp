// A wide terrain is drawn tile by tile: every cell that the camera can see is in a run that is
// drawn, the cells behind the camera are not, and tiles that follow each other share a run.
#include "engine/render/gl/TerrainMesh.h"
#include "engine/render/gl/FrameScene.h"

#include <gtest/gtest.h>

namespace st::gl {
namespace {

TEST(TerrainTiles, EveryCellInViewIsDrawnAndWhatLiesBehindIsNot) {
    // The shelled field: 241 × 241 heights over 240 m, 20 m high, its corner at (-120, 0, -120).
    const Vec3 size(240, 20, 240), position(-120, 0, -120);
    std::vector<uint32_t> indices;
    const auto tiles = terrainTiles(241, 241, size, position, 16, indices);
    ASSERT_EQ(tiles.size(), 15u * 15u);
    ASSERT_EQ(indices.size(), 240u * 240u * 6u);
    GLsizei covered = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].first, covered) << "tiles follow each other in the buffer";
        covered += tiles[i].count;
    }
    EXPECT_EQ(covered, static_cast<GLsizei>(indices.size()));

    // A camera standing near the middle looking north, as the level's does.
    const ViewInfo v = makeView(Vec3(0, 12, -10), glm::angleAxis(glm::radians(20.0f), Vec3(1, 0, 0)), 60.0f, 0.3f, 400.0f, 16.0f / 9.0f);
    std::vector<GLsizei> firsts, counts;
    terrainRuns(tiles, v.viewProjection, firsts, counts);
    ASSERT_FALSE(counts.empty());
    auto drawn = [&](uint32_t cell) {  // whether the run list holds the cell's first index
        const auto at = static_cast<GLsizei>(cell);
        for (size_t r = 0; r < firsts.size(); ++r)
            if (at >= firsts[r] && at < firsts[r] + counts[r]) return true;
        return false;
    };
    // Index of each cell's first triangle, from the tiles.
    auto cellIndex = [&](int col, int row) {
        const TerrainTile& t = tiles[static_cast<size_t>(row / 16 * 15 + col / 16)];
        const int tx = col / 16 * 16, ty = row / 16 * 16, w = std::min(16, 240 - tx);
        return static_cast<uint32_t>(t.first) + static_cast<uint32_t>(((row - ty) * w + (col - tx)) * 6);
    };
    int inView = 0, behind = 0;
    for (int row = 0; row < 240; row += 3)
        for (int col = 0; col < 240; col += 3) {
            const uint32_t first = cellIndex(col, row);
            ASSERT_EQ(indices[first], static_cast<uint32_t>(row * 241 + col));
            for (float h : {0.0f, 20.0f}) {  // the cell's corner at the bottom and the top of the height range
                const Vec4 c = v.viewProjection * Vec4(position.x + static_cast<float>(col), h, position.z + static_cast<float>(row), 1);
                if (c.w > 0 && std::abs(c.x) < c.w && std::abs(c.y) < c.w && std::abs(c.z) < c.w) {
                    ++inView;
                    EXPECT_TRUE(drawn(first)) << "cell " << col << "," << row << " is in view";
                }
            }
            if (position.z + static_cast<float>(row) < -40.0f && !drawn(first)) ++behind;
        }
    EXPECT_GT(inView, 500);
    EXPECT_GT(behind, 400) << "the field behind the camera is left out";
    size_t drawnIndices = 0;
    for (GLsizei c : counts) drawnIndices += static_cast<size_t>(c);
    EXPECT_LT(drawnIndices, indices.size() * 3 / 4);
    EXPECT_LT(counts.size(), 16u) << "neighbouring tiles share a run: about one run a row of tiles";
}

}  // namespace
}  // namespace st::gl
