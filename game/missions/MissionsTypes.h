// Registers the types of game/missions (mission points, the bus mission, civilians, the
// bombardment and its props) with the scene loader.
#pragma once

namespace st {
class TypeRegistry;
}

namespace st::game {

void registerMissionsTypes(TypeRegistry& types);

}  // namespace st::game
