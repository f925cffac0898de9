// The level subsystem's types (the player's forms, their state behaviours, flight, the level
// controller), for scene files and animation data.
#pragma once

namespace st {
class TypeRegistry;
}

namespace st::game {

void registerLevelTypes(TypeRegistry& types);

}  // namespace st::game
