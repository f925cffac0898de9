// The soldiers' detection volume (a trigger on a child of the soldier): while the player stays
// inside, one pursuit step per physics step measures the distance, sets "Run", steps the soldier
// toward its chase target, turns it to the player and, in range, attacks. DetectPlayer (punch)
// and EnemyShoot (shoot) differ only in the attack and in a few fields.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/NavFollow.h"
#include "game/enemies/PursuitStep.h"

namespace st::game {

class SoldierDetection : public Behaviour {
public:
    ComponentLink<Animator> anim;
    ComponentLink<NavMeshAgent> nav;        // not read
    ComponentLink<NavFollow> navFollow;     // not read
    ObjectLink enemy;                       // the soldier's root: measured from, moved and turned
    ObjectLink player;                      // the object tagged "Player", looked up every frame
    float distance = 0.0f;                  // to the player, rewritten each pursuit step
    float distancemin = 1.0f;               // attack range
    ComponentLink<EnemyScript> enemyScript; // its death stops the pursuit
    float random = 0.0f;                    // not read
    float speed = 10.0f;                    // straight-step speed toward captain, units per second
    ObjectLink captain;                     // chase target of the straight step
    ComponentLink<CharacterController> cc;  // its ground test gates the straight step

    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;

    // The straight step toward captain, when out of range and on the ground.
    void Move();
    // Animation trigger "Punch" (available to animation data as an event).
    void punch();

protected:
    // What the soldier does in range.
    virtual void attack() = 0;
    bool soldierDead() const;

private:
    void lookUpPlayer();
    PursuitGate gate_;
};

}  // namespace st::game
