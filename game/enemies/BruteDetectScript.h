// The brute's detection volume: while the player stays inside, one pursuit step per physics step
// switches path-finding on and runs to the player, or, in punch range, stands still (path-finding
// off), faces the player and punches.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/NavFollow.h"
#include "game/enemies/PursuitStep.h"

namespace st::game {

class BruteDetectScript : public Behaviour {
    ST_COMPONENT(BruteDetectScript)
public:
    ComponentLink<Animator> anim;                // found on the first frame
    ComponentLink<NavMeshAgent> nav;             // found on the first frame
    ComponentLink<NavFollow> navFollow;          // found on the first frame
    ObjectLink enemy;                            // the brute's root: measured from and turned
    ObjectLink player;                           // the object tagged "Player", looked up every frame
    float distance = 0.0f;                       // to the player, rewritten each pursuit step
    float distancemin = 1.0f;                    // punch range
    ComponentLink<BruteEnemyScript> enemyScript; // found on the first frame; its death stops the pursuit
    float random = 0.0f;                         // not read

    static void describe(Fields<BruteDetectScript>& f) {
        f.field("anim", &BruteDetectScript::anim);
        f.field("nav", &BruteDetectScript::nav);
        f.field("navFollow", &BruteDetectScript::navFollow);
        f.field("enemy", &BruteDetectScript::enemy);
        f.field("player", &BruteDetectScript::player);
        f.field("distance", &BruteDetectScript::distance);
        f.field("distancemin", &BruteDetectScript::distancemin);
        f.field("enemyScript", &BruteDetectScript::enemyScript);
        f.field("random", &BruteDetectScript::random);
        f.handler("punch", &BruteDetectScript::punch);
    }

    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    // Animation trigger "Punch" (available to animation data as an event).
    void punch();

private:
    bool bruteDead() const;
    PursuitGate gate_;
};

}  // namespace st::game
