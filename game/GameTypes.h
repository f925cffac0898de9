// Registers every game behaviour with the scene loader.
#pragma once

namespace st {
class TypeRegistry;
}

namespace st::game {

void registerGameTypes(TypeRegistry& types);

}  // namespace st::game
