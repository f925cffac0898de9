/*
 * Aims the agent at the player's current position on each update; with no tagged player or no
 * agent, the destination is left alone.
 */
#include "game/enemies/NavFollow.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/shared/Names.h"

namespace st::game {

void NavFollow::update() {
    Player = world().findWithTag(tags::Player);
    GameObject* p = Player.get();
    if (!p) return;
    if (NavMeshAgent* agent = gameObject().getComponent<NavMeshAgent>()) agent->setDestination(p->transform().position());
}

}  // namespace st::game
