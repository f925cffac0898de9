// A terrain on the GPU: a grid mesh over its height map (positions, normals, map coordinates) and
// a colour texture blended from its texture-layer map (each layer a colour). After an edit only
// the edited block is sent again: the rows of vertices it touches (with the neighbours whose
// normals change) or the texels of the layer map it covers.
#pragma once

#include "engine/render/gl/GlObjects.h"
#include "engine/terrain/TerrainData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace st::gl {

struct TerrainVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// The vertices of columns [x0, x1) × rows [y0, y1) of the height map, row by row.
void terrainVertices(const TerrainData& data, int x0, int y0, int x1, int y1, std::vector<TerrainVertex>& out);
// The colour texels (RGBA8) of columns [x0, x1) × rows [y0, y1) of the layer map.
void terrainTexels(const TerrainData& data, int x0, int y0, int x1, int y1, std::vector<uint8_t>& out);
// The colour that stands for texture layer i.
Color terrainLayerColor(int layer);

// Far off, a whole tile is drawn coarse, over every kCoarseSteps[i]-th row and column of its
// cells, with its border still at the full grid's vertices: a tile meets its neighbours at the
// same points whichever way either is drawn, so no gap opens between them.
constexpr std::array<int, 2> kCoarseSteps{2, 4};
// A drawing tile of a terrain's grid: a run of its index buffer and the box round it (over the
// whole height range, so a crater or a hill never moves a tile out of its box), and its coarse
// forms' runs.
struct TerrainTile {
    Vec3 lo, hi;
    GLsizei first, count;  // in indices
    std::array<GLsizei, 2> coarseFirst{0, 0}, coarseCount{0, 0};  // a count of 0: the tile has no coarse form
};
// The grid's triangles (two a cell, `indices`) tile by tile, `tile` × `tile` cells each; then the
// coarse forms of the tiles, each step's in the same order.
std::vector<TerrainTile> terrainTiles(int width, int height, const Vec3& size, const Vec3& position, int tile,
                                      std::vector<uint32_t>& indices);
// From where a terrain is seen, and how far off a tile may be drawn with each coarse step
// (its nearest point, metres).
struct TerrainDetail {
    Vec3 eye{0.0f};
    std::array<float, 2> coarseBeyond{1e30f, 1e30f};
};
// A coarse step is taken where its cells look narrower than this on screen (pixels).
constexpr float kCoarseTerrainPixels = 16.0f;
// The runs of the index buffer (first index and count) that draw every tile reaching into the
// view volume of `viewProjection`, in the coarsest form `detail` allows; tiles that follow each
// other in the buffer share a run.
void terrainRuns(const std::vector<TerrainTile>& tiles, const Mat4& viewProjection, std::vector<GLsizei>& firsts,
                 std::vector<GLsizei>& counts, const TerrainDetail& detail = {});

class TerrainMesh {
public:
    static constexpr int kTile = 16;  // cells along a side of a drawing tile
    // Brings the GPU copy up to date with the data; returns the bytes sent.
    size_t update(const TerrainData& data);
    // Draws the tiles of the grid that may reach into the view volume of `viewProjection`: a
    // wide terrain seen from close by has most of its triangles out of view, and each would
    // still cost the GL its vertices and its clipping.
    void draw(const Mat4& viewProjection, const TerrainDetail& detail = {}) const;
    // The detail for a view from `eye` whose pixels at a metre's depth span `pixelsPerMetre`
    // (0: the full grid everywhere).
    TerrainDetail detail(const Vec3& eye, float pixelsPerMetre) const;
    GLuint colorTexture() const { return texture_.id(); }
    bool ready() const { return static_cast<bool>(vao_); }

private:
    size_t uploadAll(const TerrainData& data);
    size_t uploadHeights(const TerrainData& data, int x, int y, int w, int h);
    size_t uploadLayers(const TerrainData& data, int x, int y, int w, int h);

    VertexArray vao_;
    Buffer vertices_, indices_;
    Texture texture_;
    std::vector<TerrainTile> tiles_;
    mutable std::vector<GLsizei> drawFirsts_, drawCounts_;
    mutable std::vector<const void*> drawOffsets_;
    int width_ = 0, height_ = 0, alphaWidth_ = 0, alphaHeight_ = 0, layers_ = 0;
    Vec3 size_{0.0f}, position_{0.0f};
    uint64_t version_ = 0;
    std::vector<TerrainVertex> scratch_;
    std::vector<uint8_t> texels_;
};

}  // namespace st::gl
