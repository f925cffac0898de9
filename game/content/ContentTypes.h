// The types of the content's own pieces beside the game's behaviours (camera, form switch,
// steering aid, bounds), for scene files.
#pragma once

namespace st {
class TypeRegistry;
}

namespace st::game {

void registerContentTypes(TypeRegistry& types);

}  // namespace st::game
