// An enemy soldier (brawler or gunman): its health, its reactions to the player's blows, discs and
// magic, its four deaths, the switch of its punch hit volume and the gunman's bullet shot. Its
// marker object tagged "Surrender" goes inactive in the same call that marks it dead.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/shared/AnimationStates.h"

namespace st::game {

class PlayerScript;
class HumanScript;

class EnemyScript : public Behaviour {
    ST_COMPONENT(EnemyScript)
public:
    ComponentLink<RigidBody> rigi;         // own body, taken on the first frame; every push goes to it
    ComponentLink<Animator> anim;          // own animation controller, taken on the first frame
    ObjectLink target;                     // its facing aims the push of a lethal human blow
    float forceImpact = 100.0f;            // strength of every knock-back push
    ComponentLink<Collider> child;         // not read
    BruteAnimationStates brutestates = BruteAnimationStates::Idle;  // not read
    HumanAnimationStates humanStates = HumanAnimationStates::Idle;  // not read
    ComponentLink<PlayerScript> player;    // not read
    ObjectLink character;                  // the giant form: its facing aims giant, disc and magic pushes
    ComponentLink<HumanScript> human;      // not read
    ObjectLink humanCharacter;             // not read
    ObjectLink Punch;                      // own punch hit volume ("EPunch"/"EKick")
    ObjectLink kick;                       // not read
    bool death = false;                    // dead for good once true
    bool walk = true;                      // not read
    ObjectLink Surrender;                  // the marker the level counts while it is active
    float distance = 0.0f;                 // not read
    float enemySpeed = 50.0f;              // not read
    float distancemin = 0.4f;              // not read
    float random = 0.0f;                   // not read
    float EnemyHealth = 0.0f;              // set to startingHealth at creation
    float playerHit = 10.0f;               // health lost per human-form blow
    ObjectLink Camerax;                    // own death camera, shown after a disc kill
    ObjectLink MainCam;                    // the gameplay camera, brought back by disable
    ObjectLink playerCam;                  // the disc camera "CameraX", found at a disc kill
    int damagePerShot = 1;                 // not read
    ComponentLink<LineRenderer> gunLine;   // not read
    ComponentLink<Light> gunLight;         // muzzle light of the bullet shot
    ComponentLink<ParticleEffect> gunParticles;  // muzzle particles of the bullet shot
    float range = 100.0f;                  // not read
    ObjectLink shootingPoint;              // not read
    ObjectLink bullet;                     // bullet template
    ObjectLink bulletShooter;              // muzzle: pose and facing of a spawned bullet
    float shootSpeed = 0.0f;               // push that sends a bullet off; gunmen set it in the scene
    ObjectLink Cube;                       // deactivated at a disc kill

    static void describe(Fields<EnemyScript>& f);

    void awake() override;
    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& c) override;

    // Takes `amount` of health; a soldier whose health is used up dies (once).
    void enemyDie(float amount);
    // Death by a magic effect; a dead soldier is left alone.
    void MagicDeath();
    // Clip events of the punch: the punch volume's collider on / off.
    void EnemyAttack();
    void EnemyAttackOff();
    // Scheduled 2 s after a kill: the gameplay camera and time scale 1 come back.
    void disable();
    // The bullet shot: FinalShoot is the shoot clip's event, Shoot one shot, DisableEffects
    // puts the muzzle light out.
    void FinalShoot();
    void Shoot();
    void DisableEffects();

private:
    void giantBlowDeath(bool upward);
    void thrownDown();
    void flinch();
    void removeMarker();
    void pushUp();
    void pushAlongGiant();

    ComponentLink<Animator> bruteAnim;     // not read
    ComponentLink<Animator> humanAnim;     // not read
    bool die = false;                      // never set: the marker removal is never immediate
    float startingHealth = 200.0f;
    float timer = 0.0f;                    // not read
    Ray shootRay{Vec3(0.0f), Vec3(0.0f)};  // not read
    RaycastHit shootHit;                   // not read
    int shootableMask = 0;                 // not read
    float effectsDisplayTime = 0.2f;       // not read
    ComponentLink<AudioSource> gunAudio;   // not read
};

}  // namespace st::game
