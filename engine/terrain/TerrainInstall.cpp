/*
 * Adds the terrain component types to the world's type registry.
 */
#include "engine/core/World.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainDeformer.h"

namespace st {

void installTerrain(World& world) {
    world.types().add<Terrain>();
    world.types().add<TerrainDeformer>();
}

}  // namespace st
