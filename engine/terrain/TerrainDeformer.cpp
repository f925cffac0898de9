/*
 * Lowers the heights and repaints the texture weights in circles around a world position, reading,
 * changing and writing back one block per map. start() must run first: it takes the terrain link
 * and the map sizes the digging methods use, and in development builds the shared copies of the
 * maps. Both digging methods turn the position into map coordinates, let placeBlock() lay out and
 * clip the block, then walk the clipped part while measuring distance from the middle of the
 * unclipped one. Quitting and destruction write the copies back.
 */
#include "engine/terrain/TerrainDeformer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace st {

namespace {

// The blocks are shared and const, so several deformers can hold one copy, and clearing the table
// does not free a copy still in use.
struct KeptMaps {
    std::shared_ptr<const HeightBlock> heights;
    std::shared_ptr<const AlphaBlock> alphas;
};

// The original maps of every terrain a deformer has started on in this process, by the terrain's
// object path and its description (sizes, resolutions, relief): a terrain made from the same
// description has the same maps, so a scene that is entered again finds its first copy here even
// when its terrain was cratered before the deformer started.
std::map<std::string, KeptMaps>& keptMaps() {
    static std::map<std::string, KeptMaps> kept;
    return kept;
}

// Joins the object path with the name and value of each described field, so changed settings lead
// to a separate entry.
std::string terrainKey(Terrain& t) {
    std::string key = t.gameObject().path();
    for (const FieldInfo& f : t.typeInfo().fields) key += "|" + f.name + "=" + f.write(t).dump();
    return key;
}

// Compares only the first row and first cell, which is enough for the rectangular blocks that
// TerrainData returns. The empty checks must precede the [0] accesses.
bool sameShape(const HeightBlock& h, const AlphaBlock& a, const TerrainData& d) {
    return static_cast<int>(h.size()) == d.heightmapHeight() && !h.empty() &&
           static_cast<int>(h[0].size()) == d.heightmapWidth() && static_cast<int>(a.size()) == d.alphamapHeight() &&
           !a.empty() && static_cast<int>(a[0].size()) == d.alphamapWidth() && !a[0].empty() &&
           static_cast<int>(a[0][0].size()) == d.alphamapLayers();
}

}  // namespace

void TerrainDeformer::describe(Fields<TerrainDeformer>& f) {
    f.field("terrainDeformationTextureNum", &TerrainDeformer::terrainDeformationTextureNum);
}

void TerrainDeformer::start() {
    Terrain* t = gameObject().getComponent<Terrain>();
    terr.set(t);
    if (!t) return;
    const TerrainData& d = t->terrainData();
    hmWidth = d.heightmapWidth();
    hmHeight = d.heightmapHeight();
    alphaMapWidth = d.alphamapWidth();
    alphaMapHeight = d.alphamapHeight();
    numOfAlphaLayers = d.alphamapLayers();
    // The sizes have to be stored by now, since takeOriginals() reads the whole maps by them.
    if (world().developmentBuild) takeOriginals(*t);
}

void TerrainDeformer::takeOriginals(Terrain& t) {
    TerrainData& d = t.terrainData();
    KeptMaps& kept = keptMaps()[terrainKey(t)];
    // An entry of another shape is replaced; deformers that hold its old blocks keep them through
    // their own pointers.
    if (!kept.heights || !kept.alphas || !sameShape(*kept.heights, *kept.alphas, d)) {
        auto heights = d.getHeights(0, 0, hmWidth, hmHeight);
        auto alphas = d.getAlphamaps(0, 0, alphaMapWidth, alphaMapHeight);
        if (!heights || !alphas) return;
        kept.heights = std::make_shared<const HeightBlock>(std::move(heights.value));
        kept.alphas = std::make_shared<const AlphaBlock>(std::move(alphas.value));
    }
    heightMapBackup = kept.heights;
    alphaMapBackup = kept.alphas;
}

// This can run more than once, on quitting and again on destruction, and then writes the same
// values.
void TerrainDeformer::restoreOriginals() {
    if (!heightMapBackup || !alphaMapBackup) return;
    terr.with([&](Terrain& t) {
        TerrainData& d = t.terrainData();
        // A terrain rebuilt at another resolution since the copy was taken is left alone.
        if (!sameShape(*heightMapBackup, *alphaMapBackup, d)) return;
        d.setHeights(0, 0, *heightMapBackup);
        d.setAlphamaps(0, 0, *alphaMapBackup);
    });
}

void TerrainDeformer::forgetOriginals() { keptMaps().clear(); }

void TerrainDeformer::onApplicationQuit() { restoreOriginals(); }

void TerrainDeformer::onDestroy() { restoreOriginals(); }

// The result is not clamped: on a 100 m side, a point 10 m before the corner gives -0.1. The
// height extent may be 0, hence the guard; resize() keeps the other two above zero.
Vec3 TerrainDeformer::GetNormalizedPositionRelativeToTerrain(const Vec3& pos, Terrain& terrain) {
    const TerrainData& d = terrain.terrainData();
    const Vec3 rel = pos - d.position();
    const Vec3& size = d.size();
    return Vec3(rel.x / size.x, size.y != 0.0f ? rel.y / size.y : 0.0f, rel.z / size.z);
}

Vec3 TerrainDeformer::GetRelativeTerrainPositionFromPos(const Vec3& pos, Terrain& terrain, int mapWidth, int mapHeight) {
    const Vec3 n = GetNormalizedPositionRelativeToTerrain(pos, terrain);
    return Vec3(n.x * mapWidth, 0.0f, n.z * mapHeight);
}

// For c.x = 3 and w = 12 on a map 129 wide, x0 is -3, cx0 is 0 and cw is 9. A block wholly off the
// map, or too small to span a sample, ends with cw or cl at 0 or less, which inside() rejects.
TerrainDeformer::Block TerrainDeformer::placeBlock(const Vec3& c, int w, int l, int mapWidth, int mapHeight) {
    Block b;
    b.w = w;
    b.l = l;
    b.x0 = static_cast<int>(c.x - static_cast<float>(w / 2));
    b.z0 = static_cast<int>(c.z - static_cast<float>(l / 2));
    // A crater by the terrain's edge keeps the part of its block that lies on the map.
    b.cx0 = std::max(b.x0, 0);
    b.cz0 = std::max(b.z0, 0);
    b.cw = std::min(b.x0 + w, mapWidth) - b.cx0;
    b.cl = std::min(b.z0 + l, mapHeight) - b.cz0;
    return b;
}

void TerrainDeformer::DestroyTerrain(const Vec3& pos, float craterSizeInMeters) {
    DeformTerrain(pos, craterSizeInMeters);
    // A 4 m crater gets a circle of paint 6 m across.
    TextureDeformation(pos, craterSizeInMeters * 1.5f);
}

void TerrainDeformer::DeformTerrain(const Vec3& pos, float craterSizeInMeters) {
    Terrain* t = terr.get();
    if (!t || hmWidth <= 0 || hmHeight <= 0) return;
    TerrainData& d = t->terrainData();
    const Vec3 size = d.size();
    if (!(size.y > 0.0f)) {
        // The crater's depth is a fraction of the height extent: a terrain without one cannot sink.
        debugLog("TerrainDeformer: the terrain on " + gameObject().path() +
                 " has no height extent; the crater is skipped");
        return;
    }
    const float s = craterSizeInMeters;
    const Vec3 c = GetRelativeTerrainPositionFromPos(pos, *t, hmWidth, hmHeight);
    // At 129 samples over 100 m this is 1.29, so a 10 m crater spans 12 columns after truncation.
    // X and Z have their own scales so the crater stays round in metres when the sample spacing
    // differs.
    const float perMetreX = hmWidth / size.x, perMetreZ = hmHeight / size.z;
    const Block b = placeBlock(c, static_cast<int>(perMetreX * s), static_cast<int>(perMetreZ * s), hmWidth, hmHeight);
    if (!b.inside()) return;
    auto read = d.getHeights(b.cx0, b.cz0, b.cw, b.cl);
    if (!read) return;
    HeightBlock& heights = read.value;
    // Heights are fractions of the extent: a 3 m crater on a 20 m extent sinks by 1 / 20 = 0.05.
    const float depth = (s / 3.0f) / size.y;
    const float r = s * 0.5f;
    Random& rng = random();
    for (int row = 0; row < b.cl; ++row) {
        // Row within the unclipped block: with z0 = -3 and cz0 = 0, row 0 becomes i = 3, so a
        // crater cut by the map's edge keeps its centre.
        const int i = row + b.cz0 - b.z0;
        const float dz = static_cast<float>(i - b.l / 2) / perMetreZ;
        for (int col = 0; col < b.cw; ++col) {
            const int j = col + b.cx0 - b.x0;
            const float dx = static_cast<float>(j - b.w / 2) / perMetreX;
            const float dist = std::sqrt(dx * dx + dz * dz);
            // Random numbers are drawn only for samples inside the circle, so clipping changes how
            // many a crater uses.
            if (!(dist < r)) continue;
            // Halfway out, a random value of 0.5 gives 0.5 + 0.1 + 0.05 = 0.65 of the depth. The
            // added 0.1 leaves a small step at the rim.
            const float k = std::clamp((r - dist) / r + 0.1f + rng.value() * 0.1f, 0.0f, 1.0f);
            heights[row][col] = std::clamp(heights[row][col] - depth * k, 0.0f, 1.0f);
        }
    }
    // Writing the block once makes a single edit, and samples outside the circle go back
    // unchanged.
    d.setHeights(b.cx0, b.cz0, heights);
    auto centi = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    world().trace().emit("crater", Json{{"object", gameObject().path()}, {"x", centi(pos.x)}, {"z", centi(pos.z)}, {"size", s}});
}

void TerrainDeformer::TextureDeformation(const Vec3& pos, float paintSizeInMeters) {
    Terrain* t = terr.get();
    if (!t || alphaMapWidth <= 0 || alphaMapHeight <= 0) return;
    TerrainData& d = t->terrainData();
    const Vec3 size = d.size();
    const float s = paintSizeInMeters;
    const Vec3 c = GetRelativeTerrainPositionFromPos(pos, *t, alphaMapWidth, alphaMapHeight);
    const float perMetreX = alphaMapWidth / size.x, perMetreZ = alphaMapHeight / size.z;
    const Block b =
        placeBlock(c, static_cast<int>(perMetreX * s), static_cast<int>(perMetreZ * s), alphaMapWidth, alphaMapHeight);
    if (!b.inside()) return;
    auto read = d.getAlphamaps(b.cx0, b.cz0, b.cw, b.cl);
    if (!read) return;
    AlphaBlock& weights = read.value;
    const float r = s * 0.5f;
    // The smaller of the count taken at start and the current one, so a terrain rebuilt with fewer
    // layers is not indexed past its weights.
    const int layers = std::min<int>(numOfAlphaLayers, d.alphamapLayers());
    for (int row = 0; row < b.cl; ++row) {
        const int i = row + b.cz0 - b.z0;
        const float dz = static_cast<float>(i - b.l / 2) / perMetreZ;
        for (int col = 0; col < b.cw; ++col) {
            const int j = col + b.cx0 - b.x0;
            const float dx = static_cast<float>(j - b.w / 2) / perMetreX;
            // Samples inside the circle are repainted outright, with no blending towards the edge.
            if (!(std::sqrt(dx * dx + dz * dz) < r)) continue;
            // A layer number outside the map paints nothing: every layer of the disc goes to 0.
            for (int layer = 0; layer < layers; ++layer)
                weights[row][col][layer] = layer == terrainDeformationTextureNum ? 1.0f : 0.0f;
        }
    }
    d.setAlphamaps(b.cx0, b.cz0, weights);
}

}  // namespace st
