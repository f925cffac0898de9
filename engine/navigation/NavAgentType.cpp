/*
 * Returns a fresh table by value; partition is not set, so both types keep the Watershed default.
 */
#include "engine/navigation/NavAgentType.h"

namespace st {

std::vector<NavAgentType> defaultNavAgentTypes() {
    NavAgentType humanoid;
    humanoid.name = "Humanoid";
    humanoid.radius = 0.4f;
    humanoid.height = 1.8f;
    humanoid.climb = 0.4f;
    humanoid.maxSlope = 45.0f;
    humanoid.cellSize = 0.3f;
    humanoid.cellHeight = 0.1f;

    NavAgentType giant;
    giant.name = "Giant";
    giant.radius = 2.5f;
    giant.height = 8.0f;
    giant.climb = 1.0f;
    giant.maxSlope = 45.0f;
    // Here the radius spans 2.5 / 0.5 = 5 cells.
    giant.cellSize = 0.5f;
    giant.cellHeight = 0.25f;
    return {humanoid, giant};
}

}  // namespace st
