// One line per type: add a class of game/level here when it is written.
#include "game/level/LevelTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/level/BruteBehaviourScript.h"
#include "game/level/FlightFeedback.h"
#include "game/level/FlightLanding.h"
#include "game/level/FlyDown.h"
#include "game/level/FlyUpScript.h"
#include "game/level/GameManager.h"
#include "game/level/HumanBehaviourScript.h"
#include "game/level/HumanScript.h"
#include "game/level/MagicEffects.h"
#include "game/level/PlayerScript.h"
#include "game/level/SpinnerDetection.h"
#include "game/level/SpinnerScript.h"
#include "game/level/SpinnerThrow.h"

namespace st::game {

// The headers above must give the full definition of each class added. MagicEffect is left out
// because it is only the shared base of the effects and has no ST_COMPONENT of its own; its
// derived classes are added instead.
void registerLevelTypes(TypeRegistry& types) {
    types.add<PlayerScript>();
    types.add<BruteBehaviourScript>();
    types.add<HumanScript>();
    types.add<HumanBehaviourScript>();
    types.add<FlyUpScript>();
    types.add<FlyDown>();
    types.add<GameManager>();
    types.add<SpinnerScript>();
    types.add<SpinnerDetection>();
    types.add<SpinnerThrow>();
    // These four come from the one header MagicEffects.h, so the list does not run one to one with
    // the includes.
    types.add<MagicDetect>();
    types.add<EffectProjectile>();
    types.add<EffectRay>();
    types.add<EffectModelSwap>();
    types.add<FlightFeedback>();
    types.add<FlightLanding>();
}

}  // namespace st::game
