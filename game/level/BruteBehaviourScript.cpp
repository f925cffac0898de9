/*
 * Passes the entered animation state's configured value to PlayerScript. The link is filled from
 * the animated object when it is empty and reused on later entries.
 */
#include "game/level/BruteBehaviourScript.h"

#include "engine/core/GameObject.h"
#include "game/level/PlayerScript.h"

namespace st::game {

void BruteBehaviourScript::describe(Fields<BruteBehaviourScript>& f) {
    f.field("player", &BruteBehaviourScript::player);
    f.field("states", &BruteBehaviourScript::states);
}

void BruteBehaviourScript::onStateEnter(Animator& /*animator*/, GameObject& object) {
    if (!player) player.set(object.getComponent<PlayerScript>());
    player.with([this](PlayerScript& p) { p.currentState = states; });
}

}  // namespace st::game
