/*
 * Switches an enemy's navigation on when a player-tagged object enters the volume, or when wake is
 * called as a handler.
 */
#include "game/content/AlertVolume.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/NavFollow.h"
#include "game/shared/Names.h"

namespace st::game {

void AlertVolume::onTriggerEnter(Collider& other) {
    if (other.gameObject().hasTag(tags::Player)) wake();
}

void AlertVolume::wake() {
    GameObject* e = enemy.get();
    if (alerted || !e) return;
    // Leaves before alerted is set, so a dead soldier is never marked as having noticed the
    // player.
    if (const EnemyScript* soldier = e->getComponent<EnemyScript>(); soldier && soldier->death) return;
    alerted = true;
    for (NavMeshAgent* a : e->getComponents<NavMeshAgent>()) a->setEnabled(true);
    for (NavFollow* f : e->getComponents<NavFollow>()) f->setEnabled(true);
}

}  // namespace st::game
