#include "engine/core/World.h"
#include "engine/terrain/Terrain.h"

namespace st {

void installTerrain(World& world) { world.types().add<Terrain>(); }

}  // namespace st
