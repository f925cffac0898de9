// Registers the enemies' behaviours with the scene loader.
#pragma once

namespace st {
class TypeRegistry;
}

namespace st::game {

void registerEnemiesTypes(TypeRegistry& types);

}  // namespace st::game
