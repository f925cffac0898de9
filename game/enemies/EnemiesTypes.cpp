/*
 * Adds the enemy component types to the type registry in one call, from soldiers and their
 * detection volumes to guns, bullets and breakable props.
 */
#include "game/enemies/EnemiesTypes.h"

#include "engine/core/Fields.h"
#include "game/enemies/AnimationEvents.h"
#include "game/enemies/BruteDetectScript.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/BulletScript.h"
#include "game/enemies/DetectPlayer.h"
#include "game/enemies/EnemyBehaviourScript.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/ForceImpact.h"
#include "game/enemies/GunShoot.h"
#include "game/enemies/HitFeedback.h"
#include "game/enemies/NavFollow.h"

namespace st::game {

void registerEnemiesTypes(TypeRegistry& types) {
    types.add<EnemyScript>();
    types.add<EnemyBehaviourScript>();
    // DetectPlayer and EnemyShoot are added as concrete types; their common base SoldierDetection
    // is not.
    types.add<DetectPlayer>();
    types.add<EnemyShoot>();
    types.add<NavFollow>();
    types.add<GunShoot>();
    types.add<BulletScript>();
    types.add<AnimationEvents>();
    types.add<BruteEnemyScript>();
    types.add<BruteDetectScript>();
    types.add<ForceImpact>();
    // showHit also adds this one at run time to a struck body that has none.
    types.add<BodyFlash>();
}

}  // namespace st::game
