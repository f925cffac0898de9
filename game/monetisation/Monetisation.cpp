/*
 * Adds the advert, rating, promotion and cookie-notice behaviours to the registry the caller
 * passes in, one add call per type, so a new behaviour needs its own line.
 */
#include "game/monetisation/Monetisation.h"

#include "engine/core/TypeInfo.h"
#include "game/monetisation/AdsNetwork.h"
#include "game/monetisation/Promotion.h"
#include "game/monetisation/RatePrompt.h"

namespace st::game {

void registerMonetisationTypes(TypeRegistry& types) {
    types.add<AdsNetwork>();
    types.add<game::RateUsScript>();
    types.add<game::RateGUIController>();
    types.add<game::NewGamePromo>();
    types.add<game::PromotionGameNew>();
    types.add<game::CookiesGUIController>();
}

}  // namespace st::game
