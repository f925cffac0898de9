#include "game/enemies/SoldierDetection.h"

#include "engine/core/World.h"
#include "game/shared/Names.h"

namespace st::game {

void SoldierDetection::lookUpPlayer() { player = world().findWithTag(tags::Player); }

// Looked up on the first frame too, so a pursuit step in the physics steps before the first
// update already knows where the player is.
void SoldierDetection::start() { lookUpPlayer(); }

void SoldierDetection::update() { lookUpPlayer(); }

bool SoldierDetection::soldierDead() const {
    const EnemyScript* e = enemyScript.get();
    return e && e->death;
}

void SoldierDetection::onTriggerStay(Collider& other) {
    if (soldierDead() || !gate_.admits(world(), other)) return;
    distance = distanceBetween(enemy, player);
    anim.call(&Animator::setBool, "Run", true);
    Move();
    facePoint(enemy, player);
    if (distance < distancemin && !soldierDead()) {
        anim.call(&Animator::setBool, "Run", false);
        facePoint(enemy, player);
        attack();
    }
}

void SoldierDetection::Move() {
    const CharacterController* controller = cc.get();
    if (!(distance > distancemin) || !controller || !controller->isGrounded()) return;
    anim.call(&Animator::setBool, "Shoot", false);
    GameObject* e = enemy.get();
    if (!e || !captain) return;
    Transform& t = e->transform();
    t.setPosition(moveTowards(t.position(), captain.position(), speed * deltaTime()));
}

void SoldierDetection::punch() { anim.call(&Animator::setTrigger, "Punch"); }

}  // namespace st::game
