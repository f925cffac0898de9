/*
 * Disables the follower before the agent, covering each one the object holds; nothing here enables
 * them again.
 */
#include "game/content/BodyAtRest.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/enemies/NavFollow.h"

namespace st::game {

void BodyAtRest::settle() {
    for (NavFollow* f : gameObject().getComponents<NavFollow>()) f->setEnabled(false);
    for (NavMeshAgent* a : gameObject().getComponents<NavMeshAgent>()) a->setEnabled(false);
}

}  // namespace st::game
