/*
 * Passes one type registry through the game's areas in turn (monetisation, level, enemies, flow,
 * missions, content), and each area's function adds its own types to it.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/content/ContentTypes.h"
#include "game/enemies/EnemiesTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/level/LevelTypes.h"
#include "game/missions/MissionsTypes.h"
#include "game/monetisation/Monetisation.h"

namespace st::game {

void registerGameTypes(TypeRegistry& types) {
    registerMonetisationTypes(types);
    registerLevelTypes(types);
    registerEnemiesTypes(types);
    registerFlowTypes(types);
    registerMissionsTypes(types);
    registerContentTypes(types);
}

}  // namespace st::game
