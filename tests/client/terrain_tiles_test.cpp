// A wide terrain is drawn tile by tile: every cell that the camera can see is in a run that is
// drawn, the cells behind the camera are not, and tiles that follow each other share a run; far
// tiles are drawn coarse, meeting their neighbours without gaps.
#include "engine/render/gl/TerrainMesh.h"
#include "engine/render/gl/FrameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace st::gl {
namespace {

TEST(TerrainTiles, EveryCellInViewIsDrawnAndWhatLiesBehindIsNot) {
    // The shelled field: 241 × 241 heights over 240 m, 20 m high, its corner at (-120, 0, -120).
    const Vec3 size(240, 20, 240), position(-120, 0, -120);
    std::vector<uint32_t> indices;
    const auto tiles = terrainTiles(241, 241, size, position, 16, indices);
    ASSERT_EQ(tiles.size(), 15u * 15u);
    GLsizei covered = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].first, covered) << "tiles follow each other in the buffer";
        covered += tiles[i].count;
    }
    EXPECT_EQ(covered, static_cast<GLsizei>(240u * 240u * 6u)) << "the full grid first, two triangles a cell";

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

// A coarse tile covers its cells once, all its triangles wound as the full grid's, in fewer of
// them, and its border is the full grid's: every edge of a cell on the tile's border is an outer
// edge of the coarse tile, and it has no other, so whatever form its neighbours are drawn in, no
// gap opens between them. Tiles further off than a step allows are drawn in that step's form.
TEST(TerrainTiles, FarTilesAreDrawnCoarseWithoutGapsAtTheirBorders) {
    const int width = 49;  // 3 × 3 tiles of 16 × 16 cells
    std::vector<uint32_t> indices;
    const auto tiles = terrainTiles(width, width, Vec3(48, 10, 48), Vec3(0.0f), 16, indices);
    ASSERT_EQ(tiles.size(), 9u);
    auto point = [&](uint32_t v) { return std::pair<int, int>(static_cast<int>(v % width), static_cast<int>(v / width)); };
    for (size_t s = 0; s < kCoarseSteps.size(); ++s) {
        SCOPED_TRACE(kCoarseSteps[s]);
        for (const TerrainTile& t : tiles) {
            ASSERT_GT(t.coarseCount[s], 0);
            EXPECT_LE(t.coarseCount[s] * 2, t.count);
            const auto [tx, ty] = point(indices[static_cast<size_t>(t.first)]);
            double area = 0.0;
            std::map<std::pair<uint32_t, uint32_t>, int> edges;  // undirected, with their uses
            for (GLsizei i = t.coarseFirst[s]; i < t.coarseFirst[s] + t.coarseCount[s]; i += 3) {
                const uint32_t v[3] = {indices[static_cast<size_t>(i)], indices[static_cast<size_t>(i) + 1], indices[static_cast<size_t>(i) + 2]};
                const auto [ax, ay] = point(v[0]);
                const auto [bx, by] = point(v[1]);
                const auto [cx, cy] = point(v[2]);
                const int twice = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
                EXPECT_LT(twice, 0) << "wound as the full grid's cells, and not flat";  // a (0,0), b (0,1), c (1,1)
                area -= 0.5 * twice;
                for (int k = 0; k < 3; ++k) ++edges[std::minmax(v[k], v[(k + 1) % 3])];
            }
            EXPECT_DOUBLE_EQ(area, 16.0 * 16.0);
            std::set<std::pair<uint32_t, uint32_t>> outer, border;
            for (const auto& [e, uses] : edges) {
                EXPECT_LE(uses, 2);
                if (uses == 1) outer.insert(e);
            }
            auto at = [&](int col, int row) { return static_cast<uint32_t>(row * width + col); };
            for (int k = 0; k < 16; ++k) {
                border.insert(std::minmax(at(tx + k, ty), at(tx + k + 1, ty)));
                border.insert(std::minmax(at(tx + k, ty + 16), at(tx + k + 1, ty + 16)));
                border.insert(std::minmax(at(tx, ty + k), at(tx, ty + k + 1)));
                border.insert(std::minmax(at(tx + 16, ty + k), at(tx + 16, ty + k + 1)));
            }
            EXPECT_EQ(outer, border);
        }
    }
    // From the corner tile's middle: the tile itself full, the next ones in the first step's form,
    // the far corner in the second's.
    const ViewInfo v = makeView(Vec3(8, 30, 8), glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)), 170.0f, 0.3f, 400.0f, 1.0f);
    TerrainDetail detail;
    detail.eye = Vec3(8, 5, 8);
    detail.coarseBeyond = {5.0f, 20.0f};
    std::vector<GLsizei> firsts, counts;
    terrainRuns(tiles, v.viewProjection, firsts, counts, detail);
    auto drawnAs = [&](const TerrainTile& t) {
        auto covers = [&](GLsizei first, GLsizei count) {
            for (size_t r = 0; r < firsts.size(); ++r)
                if (first >= firsts[r] && first + count <= firsts[r] + counts[r]) return true;
            return false;
        };
        return covers(t.first, t.count) ? 0 : covers(t.coarseFirst[0], t.coarseCount[0]) ? 2 : covers(t.coarseFirst[1], t.coarseCount[1]) ? 4 : -1;
    };
    EXPECT_EQ(drawnAs(tiles[0]), 0);
    EXPECT_EQ(drawnAs(tiles[1]), 2);  // its nearest point 8 m off
    EXPECT_EQ(drawnAs(tiles[4]), 2);  // 11.3 m
    EXPECT_EQ(drawnAs(tiles[2]), 4);  // 24 m
    EXPECT_EQ(drawnAs(tiles[8]), 4);
}

}  // namespace
}  // namespace st::gl
