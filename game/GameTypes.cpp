#include "game/GameTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/monetisation/Monetisation.h"

namespace st::game {

void registerGameTypes(TypeRegistry& types) {
    st::registerMonetisationTypes(types);
}

}  // namespace st::game
