// The types of the pieces the game's scenes are built with beyond the design's own classes
// (camera, form switch, steering aid, bounds), for scene files.
#pragma once

namespace st {
class TypeRegistry;
}

namespace st::game {

void registerContentTypes(TypeRegistry& types);

}  // namespace st::game
