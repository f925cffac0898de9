/*
 * Turns a terrain's height and layer maps into a vertex grid, a blended colour texture and one
 * index buffer cut into tiles, then draws the tiles in view. On each update the choice is between
 * a full rebuild and sending only the edited blocks; both go through terrainVertices and
 * terrainTexels, so a patched block matches a rebuilt one. Indices depend on the grid's shape
 * alone, so edits leave them as they are. For a frame, detail turns the view into distances,
 * terrainRuns picks a form for each visible tile, and draw issues the runs in one call. Nothing is
 * drawn before the first update.
 */
#include "engine/render/gl/TerrainMesh.h"

#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace st::gl {

Color terrainLayerColor(int layer) {
    static const Color palette[] = {
        {0.36f, 0.55f, 0.27f, 1},  // grass
        {0.50f, 0.40f, 0.28f, 1},  // earth
        {0.52f, 0.52f, 0.50f, 1},  // rock
        {0.76f, 0.70f, 0.50f, 1},  // sand
        {0.24f, 0.38f, 0.20f, 1},  // dark grass
        {0.30f, 0.26f, 0.22f, 1},  // scorched ground
    };
    // Negative layers count as layer 0, and layers past the palette wrap round: layer 7 of 6
    // colours takes entry 1, earth.
    return palette[static_cast<size_t>(std::max(layer, 0)) % std::size(palette)];
}

// The range is not clamped here, so callers must keep it inside the map. The map needs at least
// two rows and columns, since the spacing divides by W - 1 and H - 1.
void terrainVertices(const TerrainData& d, int x0, int y0, int x1, int y1, std::vector<TerrainVertex>& out) {
    const int W = d.heightmapWidth(), H = d.heightmapHeight();
    const Vec3 size = d.size(), pos = d.position();
    const float dx = size.x / static_cast<float>(W - 1), dz = size.z / static_cast<float>(H - 1);
    out.clear();
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col) {
            const float h = d.heightSample(col, row) * size.y;
            // At the map's edge the missing neighbour is replaced by the vertex itself, which
            // makes the slope there a one-sided difference.
            const float hl = d.heightSample(std::max(col - 1, 0), row), hr = d.heightSample(std::min(col + 1, W - 1), row);
            const float hd = d.heightSample(col, std::max(row - 1, 0)), hu = d.heightSample(col, std::min(row + 1, H - 1));
            // The distance between the two samples really used: with dx = 2 it is 4 inside the
            // grid but 2 in the first and last column. A fixed 2 * dx would halve the slope at the
            // edges.
            const float sx = static_cast<float>(std::min(col + 1, W - 1) - std::max(col - 1, 0)) * dx;
            const float sz = static_cast<float>(std::min(row + 1, H - 1) - std::max(row - 1, 0)) * dz;
            // A surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz). Samples are unscaled, so
            // size.y is applied here: a difference of 0.1 with size.y = 20 over 4 metres is a
            // slope of 0.5, giving x = -0.5 before normalizing.
            const Vec3 n = glm::normalize(Vec3(-(hr - hl) * size.y / sx, 1.0f, -(hu - hd) * size.y / sz));
            TerrainVertex v{};
            v.position[0] = pos.x + static_cast<float>(col) * dx;
            v.position[1] = pos.y + h;
            v.position[2] = pos.z + static_cast<float>(row) * dz;
            v.normal[0] = n.x;
            v.normal[1] = n.y;
            v.normal[2] = n.z;
            // Map coordinates run from 0 to 1 over the grid, so the layer map may have another
            // resolution than the height map.
            v.uv[0] = static_cast<float>(col) / static_cast<float>(W - 1);
            v.uv[1] = static_cast<float>(row) / static_cast<float>(H - 1);
            out.push_back(v);
        }
}

void terrainTexels(const TerrainData& d, int x0, int y0, int x1, int y1, std::vector<uint8_t>& out) {
    const int AW = d.alphamapWidth(), L = d.alphamapLayers();
    const std::vector<float>& a = d.alphaArray();
    out.clear();
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col) {
            Vec3 c(0.0f);
            float total = 0.0f;
            for (int l = 0; l < L; ++l) {
                // Weights of one texel lie side by side, layer after layer: with AW = 4 and L = 3,
                // row 1, column 2, layer 1 is at (1 * 4 + 2) * 3 + 1 = 19. A negative weight
                // counts as none.
                const float wgt = std::max(a[(static_cast<size_t>(row) * AW + col) * L + l], 0.0f);
                const Color lc = terrainLayerColor(l);
                c += Vec3(lc.r, lc.g, lc.b) * wgt;
                total += wgt;
            }
            // Weights need not add up to 1: 1 and 3 blend as a quarter and three quarters. A texel
            // without any weight takes layer 0's colour, which also avoids dividing by zero.
            if (total > 0.0f) c /= total;
            else c = Vec3(terrainLayerColor(0).r, terrainLayerColor(0).g, terrainLayerColor(0).b);
            for (float v : {c.x, c.y, c.z}) out.push_back(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
            out.push_back(255);
        }
}

namespace {

// The triangles of a full tile's cells [tx, tx + tile) × [ty, ty + tile) over every step-th
// vertex. A coarse cell with a side on the tile's border takes that side's full vertices too, as
// a fan from a corner off those sides, wound as the full grid's cells are.
void coarseTile(int width, int tx, int ty, int tile, int step, std::vector<uint32_t>& idx) {
    const auto at = [&](int col, int row) { return static_cast<uint32_t>(row * width + col); };
    // Callers must pass a step that divides the tile and leaves at least two coarse cells a side.
    // Then no cell touches two opposite borders, and the fan below always finds its corner.
    const int cells = tile / step;
    std::vector<uint32_t> ring;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int c0 = tx + i * step, r0 = ty + j * step, c1 = c0 + step, r1 = r0 + step;
            // The sides in the full cells' winding: a (c0, r0) to b (c0, r1) to c (c1, r1) to d (c1, r0).
            const bool left = i == 0, far = j == cells - 1, right = i == cells - 1, near = j == 0;
            if (!left && !far && !right && !near) {
                const uint32_t a = at(c0, r0), b = at(c0, r1), c = at(c1, r1), d = at(c1, r0);
                idx.insert(idx.end(), {a, b, c, a, c, d});
                continue;
            }
            // The ring lists the cell's outline once round, in winding order. Each side adds its
            // first corner and, if split, the step - 1 grid vertices after it; the end corner is
            // left to the next side.
            ring.clear();
            auto side = [&](int fc, int fr, int dc, int dr, bool split) {  // from a corner, short of the next
                ring.push_back(at(fc, fr));
                if (split)
                    for (int k = 1; k < step; ++k) ring.push_back(at(fc + dc * k, fr + dr * k));
            };
            side(c0, r0, 0, 1, left);
            side(c0, r1, 1, 0, far);
            side(c1, r1, 0, -1, right);
            side(c1, r0, -1, 0, near);
            // The fan's corner: one that starts no split side and ends none.
            const bool split[4] = {left, far, right, near};
            // Fanning from a corner on a split side would make flat triangles along that side.
            // Example with step 2, left and near split: the ring is a, mid, b, c, d, mid, and the
            // search stops at c, ring position 3.
            size_t start = 0, position = 0;
            for (int k = 0; k < 4; ++k) {
                if (!split[k] && !split[(k + 3) % 4]) {
                    start = position;
                    break;
                }
                // Keeps position at the ring index of corner k + 1: a split side holds step
                // entries, a plain one just its corner.
                position += split[k] ? static_cast<size_t>(step) : 1u;
            }
            const size_t n = ring.size();
            // A ring of n points gives n - 2 triangles. With step 4, a cell on one border has 7
            // points and 5 triangles, a tile's corner cell 10 points and 8.
            for (size_t k = 1; k + 1 < n; ++k)
                idx.insert(idx.end(), {ring[start], ring[(start + k) % n], ring[(start + k + 1) % n]});
        }
}

}  // namespace

std::vector<TerrainTile> terrainTiles(int width, int height, const Vec3& size, const Vec3& position, int tile,
                                      std::vector<uint32_t>& idx) {
    std::vector<TerrainTile> tiles;
    idx.clear();
    idx.reserve(static_cast<size_t>(std::max(width - 1, 0)) * static_cast<size_t>(std::max(height - 1, 0)) * 6);
    // The lower bound of 1 avoids a division by zero for a grid under two vertices wide or high,
    // which then gets no tiles at all.
    const float dx = size.x / static_cast<float>(std::max(width - 1, 1)), dz = size.z / static_cast<float>(std::max(height - 1, 1));
    std::vector<std::pair<int, int>> origins;
    // A tile starts only where at least one cell is left: 33 vertices with tiles of 16 start at 0
    // and 16, while 40 vertices add a third tile of 7 cells.
    for (int ty = 0; ty + 1 < height; ty += tile)
        for (int tx = 0; tx + 1 < width; tx += tile) {
            const int x1 = std::min(tx + tile, width - 1), y1 = std::min(ty + tile, height - 1);
            const auto first = static_cast<GLsizei>(idx.size());
            for (int row = ty; row < y1; ++row)
                for (int col = tx; col < x1; ++col) {
                    // Both triangles run a, b, c and a, c, d0, so they face up for a positive
                    // size. Coarse cells must keep this winding to face the same way.
                    const auto a = static_cast<uint32_t>(row * width + col), d0 = a + 1;
                    const auto b = static_cast<uint32_t>((row + 1) * width + col), c = b + 1;
                    idx.insert(idx.end(), {a, b, c, a, c, d0});
                }
            const Vec3 lo(position.x + static_cast<float>(tx) * dx, position.y + std::min(size.y, 0.0f), position.z + static_cast<float>(ty) * dz);
            const Vec3 hi(position.x + static_cast<float>(x1) * dx, position.y + std::max(size.y, 0.0f), position.z + static_cast<float>(y1) * dz);
            // A negative size swaps the ends of an axis, so the corners are sorted before they are
            // stored.
            tiles.push_back(TerrainTile{glm::min(lo, hi), glm::max(lo, hi), first, static_cast<GLsizei>(idx.size()) - first});
            origins.emplace_back(tx, ty);
        }
    // Only whole tiles have coarse forms; a tile cut short at the grid's edge is always drawn full.
    for (size_t s = 0; s < kCoarseSteps.size(); ++s) {
        // A single coarse cell would have all four sides split and no corner left to fan from,
        // hence at least two a side. Tiles of 16 pass with both steps, as 8 and 4 cells.
        if (tile % kCoarseSteps[s] != 0 || tile / kCoarseSteps[s] < 2) continue;
        for (size_t t = 0; t < tiles.size(); ++t) {
            const auto [tx, ty] = origins[t];
            if (tx + tile > width - 1 || ty + tile > height - 1) continue;
            // Coarse forms go behind all the full ones, so neighbouring tiles of the same form
            // stay adjacent in the buffer and terrainRuns can join them.
            tiles[t].coarseFirst[s] = static_cast<GLsizei>(idx.size());
            coarseTile(width, tx, ty, tile, kCoarseSteps[s], idx);
            tiles[t].coarseCount[s] = static_cast<GLsizei>(idx.size()) - tiles[t].coarseFirst[s];
        }
    }
    return tiles;
}

void terrainRuns(const std::vector<TerrainTile>& tiles, const Mat4& viewProjection, std::vector<GLsizei>& firsts,
                 std::vector<GLsizei>& counts, const TerrainDetail& detail) {
    const Planes planes = frustumPlanes(viewProjection);
    firsts.clear();
    counts.clear();
    for (const TerrainTile& t : tiles) {
        if (!boxInside(planes, t.lo, t.hi)) continue;
        GLsizei first = t.first, count = t.count;
        // Measured to the nearest point of the box, so it is 0 with the eye inside and no part of
        // the tile is nearer than the distance tested.
        const float away = glm::distance(glm::clamp(detail.eye, t.lo, t.hi), detail.eye);
        // Tries the coarsest step first. With limits of 40 and 80 metres, a tile 50 metres off
        // fails step 4, takes step 2, and one at 30 stays full.
        for (size_t s = kCoarseSteps.size(); s-- > 0;)
            if (t.coarseCount[s] > 0 && away > detail.coarseBeyond[s]) {
                first = t.coarseFirst[s], count = t.coarseCount[s];
                break;
            }
        // A tile that begins where the last run ends extends it: a run of 0 to 1536 followed by a
        // tile at 1536 becomes one run of 3072 indices.
        if (!counts.empty() && firsts.back() + counts.back() == first) {
            counts.back() += count;
        } else {
            firsts.push_back(first);
            counts.push_back(count);
        }
    }
}

size_t TerrainMesh::uploadAll(const TerrainData& d) {
    width_ = d.heightmapWidth();
    height_ = d.heightmapHeight();
    alphaWidth_ = d.alphamapWidth();
    alphaHeight_ = d.alphamapHeight();
    layers_ = d.alphamapLayers();
    size_ = d.size();
    position_ = d.position();
    // GL objects are made once; later rebuilds refill the same ones, so the texture's id stays
    // valid.
    if (!vao_) {
        vao_ = makeVertexArray();
        vertices_ = makeBuffer();
        indices_ = makeBuffer();
        texture_ = makeTexture();
    }
    // Bound first, because the attribute pointers set below are recorded in the bound vertex
    // array.
    glBindVertexArray(vao_.id());
    terrainVertices(d, 0, 0, width_, height_, scratch_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(TerrainVertex)), scratch_.data(),
                 GL_DYNAMIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(TerrainVertex));
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TerrainVertex, position)));
    glEnableVertexAttribArray(shaders::kNormal);
    glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TerrainVertex, normal)));
    glEnableVertexAttribArray(shaders::kUv);
    glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TerrainVertex, uv)));
    std::vector<uint32_t> idx;
    tiles_ = terrainTiles(width_, height_, size_, position_, kTile, idx);
    // The index buffer's binding belongs to the vertex array too, so it is made before that is
    // unbound; draw then needs to bind the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    terrainTexels(d, 0, 0, alphaWidth_, alphaHeight_, texels_);
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, alphaWidth_, alphaHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels_.data());
    // Only level 0 is sent. GL's default minifying filter wants mipmaps, and the texture would be
    // incomplete without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    version_ = d.version();
    return scratch_.size() * sizeof(TerrainVertex) + texels_.size();
}

size_t TerrainMesh::uploadHeights(const TerrainData& d, int x, int y, int w, int h) {
    // Normals of the neighbours around the block change too.
    const int x0 = std::max(x - 1, 0), y0 = std::max(y - 1, 0);
    // Ends are exclusive: a block at x = 5 of width 3 covers columns 5 to 7 and resends 4 to 8, so
    // x1 is 9.
    const int x1 = std::min(x + w + 1, width_), y1 = std::min(y + h + 1, height_);
    if (x0 >= x1 || y0 >= y1) return 0;
    terrainVertices(d, x0, y0, x1, y1, scratch_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * sizeof(TerrainVertex);
    // The block is packed tightly in scratch_ while its rows lie width_ vertices apart in the
    // buffer, so each row is sent by itself.
    for (int row = y0; row < y1; ++row) {
        const size_t offset = (static_cast<size_t>(row) * width_ + x0) * sizeof(TerrainVertex);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(rowBytes),
                        scratch_.data() + static_cast<size_t>(row - y0) * (x1 - x0));
    }
    return rowBytes * static_cast<size_t>(y1 - y0);
}

size_t TerrainMesh::uploadLayers(const TerrainData& d, int x, int y, int w, int h) {
    // No margin is needed here, unlike for heights: a texel's colour depends on its own weights
    // alone.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, alphaWidth_), y1 = std::min(y + h, alphaHeight_);
    if (x0 >= x1 || y0 >= y1) return 0;
    terrainTexels(d, x0, y0, x1, y1, texels_);
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, texels_.data());
    return texels_.size();
}

size_t TerrainMesh::update(const TerrainData& d) {
    // These values fix the buffer sizes, the tiles and their boxes, or are baked into the
    // vertices, so a change in one of them cannot be patched block by block.
    const bool reshaped = !vao_ || d.heightmapWidth() != width_ || d.heightmapHeight() != height_ ||
                          d.alphamapWidth() != alphaWidth_ || d.alphamapHeight() != alphaHeight_ ||
                          d.alphamapLayers() != layers_ || d.size() != size_ || d.position() != position_;
    if (reshaped) return uploadAll(d);
    if (d.version() == version_) return 0;
    size_t bytes = 0;
    // An edit only names a block; its contents are read from the data as it stands now.
    // Overlapping edits therefore send some values twice but end with the latest.
    for (const TerrainEdit& e : d.editsSince(version_))
        bytes += e.map == TerrainMap::Heights ? uploadHeights(d, e.x, e.y, e.width, e.height)
                                              : uploadLayers(d, e.x, e.y, e.width, e.height);
    version_ = d.version();
    return bytes;
}

TerrainDetail TerrainMesh::detail(const Vec3& eye, float pixelsPerMetre) const {
    TerrainDetail d;
    d.eye = eye;
    const float cell = std::max(size_.x / static_cast<float>(std::max(width_ - 1, 1)), size_.z / static_cast<float>(std::max(height_ - 1, 1)));
    // A coarse cell spans step * cell * pixelsPerMetre / distance pixels, solved here for the
    // distance where that equals kCoarseTerrainPixels. With 1 metre cells and 800 pixels per
    // metre, step 2 starts beyond 100 metres and step 4 beyond 200. At 0 the huge defaults stay,
    // so no tile goes coarse.
    if (pixelsPerMetre > 0.0f)
        for (size_t s = 0; s < kCoarseSteps.size(); ++s)
            d.coarseBeyond[s] = static_cast<float>(kCoarseSteps[s]) * cell * pixelsPerMetre / kCoarseTerrainPixels;
    return d;
}

void TerrainMesh::draw(const Mat4& viewProjection, const TerrainDetail& detail) const {
    if (!vao_) return;
    // The run lists are members reused from frame to frame to save allocations, so two threads
    // must not draw the same mesh at once.
    terrainRuns(tiles_, viewProjection, drawFirsts_, drawCounts_, detail);
    if (drawCounts_.empty()) return;
    drawOffsets_.clear();
    // GL takes byte offsets into the bound index buffer, passed as pointers: index 1536 becomes
    // 6144.
    for (GLsizei f : drawFirsts_) drawOffsets_.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(f) * sizeof(uint32_t)));
    glBindVertexArray(vao_.id());
    glMultiDrawElements(GL_TRIANGLES, drawCounts_.data(), GL_UNSIGNED_INT, drawOffsets_.data(),
                        static_cast<GLsizei>(drawCounts_.size()));
}

}  // namespace st::gl
