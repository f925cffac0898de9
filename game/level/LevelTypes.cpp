// One line per type: add a class of game/level here when it is written.
#include "game/level/LevelTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/level/BruteBehaviourScript.h"
#include "game/level/FlightFeedback.h"
#include "game/level/FlyDown.h"
#include "game/level/FlyUpScript.h"
#include "game/level/GameManager.h"
#include "game/level/HumanBehaviourScript.h"
#include "game/level/HumanScript.h"
#include "game/level/PlayerScript.h"

namespace st::game {

void registerLevelTypes(TypeRegistry& types) {
    types.add<PlayerScript>();
    types.add<BruteBehaviourScript>();
    types.add<HumanScript>();
    types.add<HumanBehaviourScript>();
    types.add<FlyUpScript>();
    types.add<FlyDown>();
    types.add<GameManager>();
    types.add<FlightFeedback>();
}

}  // namespace st::game
