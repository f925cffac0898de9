// The types of the progress, scene-flow and menu subsystem, for scene files.
#pragma once

namespace st {
class TypeRegistry;
}

namespace st::game {

void registerFlowTypes(TypeRegistry& types);

}  // namespace st::game
