/*
 * Extends the base start with a search up the hierarchy; scene links stay where nothing is found.
 */
#include "game/enemies/EnemyShoot.h"

#include "engine/core/GameObject.h"

namespace st::game {

void EnemyShoot::start() {
    SoldierDetection::start();
    if (auto* agent = gameObject().getComponentInParent<NavMeshAgent>()) nav = agent;
    if (auto* follow = gameObject().getComponentInParent<NavFollow>()) navFollow = follow;
}

}  // namespace st::game
