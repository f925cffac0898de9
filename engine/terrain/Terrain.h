// A terrain object: its height and texture-layer maps (TerrainData) and the heightfield collider
// that lets bodies stand on it and rays hit it. The collider reads the height array in place, so
// every accepted height edit is felt at once; bodies over an edited block are woken. The object's
// position is the maps' corner (sample 0, 0) at height fraction 0; the terrain is not rotated.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/terrain/TerrainData.h"

namespace st {

class HeightfieldCollider;
class World;

class Terrain : public Component {
    ST_COMPONENT(Terrain)
public:
    // Scene fields: the maps are made from them when the terrain first wakes; after changing
    // them later, call rebuild().
    Vec3 size{100.0f, 20.0f, 100.0f};
    int heightmapWidth = 129;
    int heightmapHeight = 129;
    int alphamapWidth = 128;
    int alphamapHeight = 128;
    int alphamapLayers = 2;
    float flatHeight = 0.5f;        // starting height, a fraction of size.y
    float reliefHeight = 0.0f;      // amplitude of a gentle generated relief, a fraction of size.y
    float reliefWavelength = 40.0f; // metres between its hills

    static void describe(Fields<Terrain>& f) {
        f.field("size", &Terrain::size);
        f.field("heightmapWidth", &Terrain::heightmapWidth);
        f.field("heightmapHeight", &Terrain::heightmapHeight);
        f.field("alphamapWidth", &Terrain::alphamapWidth);
        f.field("alphamapHeight", &Terrain::alphamapHeight);
        f.field("alphamapLayers", &Terrain::alphamapLayers);
        f.field("flatHeight", &Terrain::flatHeight);
        f.field("reliefHeight", &Terrain::reliefHeight);
        f.field("reliefWavelength", &Terrain::reliefWavelength);
    }

    // The maps, placed at the object's current position.
    TerrainData& terrainData();
    // World height of the surface under a world position.
    float sampleHeight(const Vec3& worldPosition);
    // Makes the maps again from the fields (all edits are lost) and points the collider at them.
    void rebuild();
    HeightfieldCollider* collider() const;

    void awake() override;

private:
    void generate();
    void attachCollider();
    TerrainData data_;
    bool generated_ = false;
    ComponentLink<HeightfieldCollider> collider_;
};

// Registers the Terrain and TerrainDeformer types for scene files (the heightfield collider is
// physics' own type).
void installTerrain(World& world);

}  // namespace st
