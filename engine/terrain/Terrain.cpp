/*
 * Builds the height and layer maps from the component's fields and gives a collider the height
 * array to read in place. awake() connects the log and the edit listener, generates the maps if
 * that has not been done, then attaches the collider; rebuild() repeats the last two steps.
 * Generating has to come before attaching, because the collider's grid holds a pointer into the
 * array along with its dimensions.
 */
#include "engine/terrain/Terrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/HeightfieldCollider.h"

#include <algorithm>
#include <cmath>

namespace st {

// The position is refreshed on each call, so a reference kept while the object moves has the old
// position until the next call.
TerrainData& Terrain::terrainData() {
    if (hasOwner()) data_.setPosition(transform().position());
    return data_;
}

float Terrain::sampleHeight(const Vec3& worldPosition) { return terrainData().sampleHeight(worldPosition); }

HeightfieldCollider* Terrain::collider() const { return collider_.get(); }

void Terrain::awake() {
    data_.setLog(&world().log());
    data_.setEditListener([this](const TerrainEdit& e) {
        if (e.map != TerrainMap::Heights) return;
        if (HeightfieldCollider* c = collider_.get()) c->heightsChanged(e.x, e.y, e.width, e.height);
    });
    // A rebuild() made before waking has already filled the maps, so they are kept.
    if (!generated_) generate();
    attachCollider();
}

void Terrain::rebuild() {
    generate();
    attachCollider();
}

void Terrain::generate() {
    data_.resize(heightmapWidth, heightmapHeight, alphamapWidth, alphamapHeight, alphamapLayers, size, flatHeight);
    generated_ = true;
    if (reliefHeight == 0.0f || reliefWavelength <= 0.0f) return;
    // Read back from the maps because resize() raises small sizes to 2, which keeps w - 1 and h -
    // 1 above zero.
    const int w = data_.heightmapWidth(), h = data_.heightmapHeight();
    const Vec3 s = data_.size();
    HeightBlock block(h, std::vector<float>(w));
    const float k = 6.2831853f / reliefWavelength;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const float x = s.x * col / (w - 1), z = s.z * row / (h - 1);
            // With flatHeight 0.5 and reliefHeight 0.2 the heights span 0.4 to 0.6.
            block[row][col] = flatHeight + reliefHeight * 0.5f * (std::sin(k * x) * std::cos(k * z));
        }
    data_.setHeights(0, 0, block);
}

void Terrain::attachCollider() {
    if (!hasOwner()) return;
    HeightfieldCollider* c = collider_.get();
    // An existing collider is reused, so repeated rebuilds do not stack them.
    if (!c) c = gameObject().getComponent<HeightfieldCollider>();
    if (!c) c = &gameObject().addComponent<HeightfieldCollider>();
    collider_.set(c);
    HeightfieldGrid grid;
    grid.heights = data_.heightArray();
    grid.columns = data_.heightmapWidth();
    grid.rows = data_.heightmapHeight();
    // Samples lie on both edges: 129 columns over 100 m make 128 cells of 0.78125 m.
    grid.cellSizeX = data_.size().x / (grid.columns - 1);
    grid.cellSizeZ = data_.size().z / (grid.rows - 1);
    grid.heightScale = std::max(data_.size().y, 1e-3f);  // Bullet cannot scale a shape to nothing
    // Heights are clamped to 0..1 on every write, so these bracket all the terrain can hold.
    grid.minHeight = 0.0f;
    grid.maxHeight = 1.0f;
    c->setGrid(grid);
}

}  // namespace st
