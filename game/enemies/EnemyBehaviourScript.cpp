/*
 * Caches the animated object's EnemyScript on state entry; a link already set is kept.
 */
#include "game/enemies/EnemyBehaviourScript.h"

#include "engine/core/GameObject.h"

namespace st::game {

void EnemyBehaviourScript::onStateEnter(Animator& /*animator*/, GameObject& object) {
    if (!enemy) enemy = object.getComponent<EnemyScript>();
}

}  // namespace st::game
