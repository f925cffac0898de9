// A brute enemy of the player's own size: every blow of either player form takes playerHit of its
// health, and once none is left it stops chasing, falls and its "Surrender" marker goes off.
// Discs and magic do not touch it.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/shared/AnimationStates.h"

namespace st::game {

class PlayerScript;
class HumanScript;

class BruteEnemyScript : public Behaviour {
    ST_COMPONENT(BruteEnemyScript)
public:
    ObjectLink target;                     // its facing aims the killing push
    float forceImpact = 100.0f;            // strength of the killing push
    EnemyAnimationStates currentState = EnemyAnimationStates::Idle;  // not read
    ComponentLink<Collider> child;         // not read
    BruteAnimationStates brutestates = BruteAnimationStates::Idle;   // not read
    HumanAnimationStates humanStates = HumanAnimationStates::Idle;   // the human form's state, every frame; not read
    ComponentLink<PlayerScript> player;    // the giant form's behaviour, found on the first frame
    ObjectLink character;                  // the player's giant-form object
    ComponentLink<HumanScript> human;      // the human form's behaviour, found on the first frame
    ObjectLink humanCharacter;             // the player's human-form object
    ObjectLink Punch;                      // own punch hit volume ("EPunch"/"EKick")
    ObjectLink kick;                       // not read
    bool death = false;                    // dead for good once true
    bool walk = true;                      // not read
    ObjectLink Surrender;                  // the marker the level counts while it is active
    float distance = 0.0f;                 // not read
    float enemySpeed = 50.0f;              // not read
    float distancemin = 0.4f;              // not read
    float random = 0.0f;                   // the giant form's random, every frame; not read
    float EnemyHealth = 0.0f;              // set to startingHealth at creation; may fall below 0
    float playerHit = 10.0f;               // health lost per blow of any kind

    static void describe(Fields<BruteEnemyScript>& f);

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    // Takes `amount` of health; at none left the brute dies (again on every further lethal blow).
    void enemyDie(float amount);
    // Clip events of the punch: the punch volume's collider on / off.
    void EnemyAttack();
    void EnemyAttackOff();
    // Deactivates the brute's own object (for animation data).
    void disable();

private:
    void takeBlow();

    ComponentLink<RigidBody> rigi;         // own body, taken on the first frame
    ComponentLink<Animator> anim;          // own animation controller, taken on the first frame
    ComponentLink<Animator> bruteAnim;     // the giant form's animation controller
    ComponentLink<Animator> humanAnim;     // the human form's animation controller
    bool die = false;                      // never set: the marker removal is never immediate
    float startingHealth = 200.0f;
};

}  // namespace st::game
