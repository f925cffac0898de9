#include "game/monetisation/Monetisation.h"

#include "engine/core/TypeInfo.h"
#include "game/monetisation/AdsNetwork.h"

namespace st::game {

void registerMonetisationTypes(TypeRegistry& types) { types.add<AdsNetwork>(); }

}  // namespace st::game
