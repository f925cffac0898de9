/*
 * Each frame refreshes the player link, and each trigger contact the gate admits runs one pursuit
 * step against it. The step first switches the chase on, then undoes that if the measured distance
 * is within punch range.
 */
#include "game/enemies/BruteDetectScript.h"

#include "engine/core/World.h"
#include "game/shared/Names.h"

namespace st::game {

// Each link is taken from this object or its nearest ancestor; a scene value stays when nothing
// is found there.
void BruteDetectScript::start() {
    GameObject& o = gameObject();
    if (auto* a = o.getComponentInParent<Animator>()) anim = a;
    if (auto* n = o.getComponentInParent<NavMeshAgent>()) nav = n;
    if (auto* f = o.getComponentInParent<NavFollow>()) navFollow = f;
    if (auto* e = o.getComponentInParent<BruteEnemyScript>()) enemyScript = e;
    player = world().findWithTag(tags::Player);
}

void BruteDetectScript::update() { player = world().findWithTag(tags::Player); }

bool BruteDetectScript::bruteDead() const {
    const BruteEnemyScript* e = enemyScript.get();
    // An empty enemyScript link counts as alive, so the pursuit goes on without one.
    return e && e->death;
}

void BruteDetectScript::onTriggerStay(Collider& other) {
    if (bruteDead() || !gate_.admits(world(), other)) return;
    distance = distanceBetween(enemy, player);
    anim.call(&Animator::setBool, "Run", true);
    navFollow.call(&NavFollow::setEnabled, true);
    nav.call(&NavMeshAgent::setEnabled, true);
    facePoint(enemy, player);
    // Strictly less: with distancemin 1.0, a brute at exactly 1.0 keeps running, and one at 0.9
    // stops and punches.
    if (distance < distancemin && !bruteDead()) {
        anim.call(&Animator::setBool, "Run", false);
        navFollow.call(&NavFollow::setEnabled, false);
        nav.call(&NavMeshAgent::setEnabled, false);
        facePoint(enemy, player);
        // The trigger is set again on every admitted step in range.
        punch();
    }
}

void BruteDetectScript::punch() { anim.call(&Animator::setTrigger, "Punch"); }

}  // namespace st::game
