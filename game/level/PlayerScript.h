// The player's giant form: steers its animation controller from the virtual joystick, jumps,
// takes blows, bullets and gunfire, dies, and fights with punch and kick volumes.
// Its operations live in several source files: PlayerScript.cpp (lifecycle, steering, jump and
// landing), PlayerScriptDamage.cpp (the ways damage comes in, death), PlayerScriptMelee.cpp,
// PlayerScriptMagic.cpp (the magic attacks and their panel) and PlayerScriptSpinner.cpp (the disc
// throw and its lock-on cut).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "game/level/LockOnCut.h"
#include "game/shared/AnimationStates.h"

namespace st {
class Animator;
class CharacterController;
class Image;
class ParticleEffect;
class RigidBody;
class Slider;
class Text;
}  // namespace st

namespace st::game {

class EnemyScript;

class PlayerScript : public Behaviour {
    ST_COMPONENT(PlayerScript)
public:
    ObjectLink groundBreak;  // ground-crack template: spawned by ground(), deactivated by waitG()

private:
    float h = 0.0f;  // joystick "Horizontal" of the last frame

public:
    float v = 0.0f;  // joystick "Vertical" of the last frame

private:
    ComponentLink<RigidBody> rigi;  // the body downForce() pushes; the object's own unless the scene sets one

public:
    float speed = 10.0f;  // not read
    float jumpSpeed = 100.0f;  // force of downForce()

private:
    ComponentLink<Animator> anim;  // taken at the first frame

public:
    BruteAnimationStates currentState = BruteAnimationStates::Idle;  // reported by BruteBehaviourScript

private:
    ComponentLink<EnemyScript> enemy;  // not read

public:
    EnemyAnimationStates enemyStates = EnemyAnimationStates::Idle;  // not read
    int startingHealth = 100;
    int currentHealth = 100;  // = startingHealth at creation; not clamped
    ComponentLink<Slider> healthSlider;
    ComponentLink<Slider> rageSlider;  // not read
    ComponentLink<Image> DamageImage;  // not read
    float flashSpeed = 5.0f;           // not read
    Color flashColor{1.0f, 0.0f, 0.0f, 0.1f};  // not read
    bool damage = false;               // not read
    int amount = 5;                    // health lost per blow and per bullet
    int random = 0;                    // drawn anew (0 or 1) on every blow; the brute enemy reads it
    ObjectLink youLose;                // loss panel
    ObjectLink Controls;               // on-screen controls, hidden on death
    bool grounded = false;             // not read by this form
    bool readytoLand = false;          // not read by this form
    ComponentLink<ParticleEffect> par1, par2, par3;  // hit particles
    ObjectLink punch, kick;                          // hit volumes ("Punch", "Kick")
    ObjectLink punchButton, kickButton;              // hidden by Jump()
    float timer = 0.0f;                              // idle timer for the dance
    float idleTime = 1.0f;                           // rate at which timer grows while idle
    ComponentLink<CharacterController> cc;           // its ground test; taken at the first frame
    bool flying = false;                             // written by the level controller's fly toggle
    ObjectLink flyingButton;                         // shown while airborne and not flying
    ObjectLink spinner, spinner2, spinner3;          // disc templates
    ObjectLink spinnerShooter, spinnerShooter2, spinnerShooter3;  // disc spawn points
    float shootSpeed = 100.0f;                       // throw force of a disc
    float rayheight = 5.0f;                          // length of the lock-on ray
    ObjectLink rayCaster;                            // origin and direction of the lock-on ray
    ObjectLink playerCam;                            // cut camera, found by name on lock-on
    ObjectLink mainCam;                              // gameplay camera object
    bool LockedOn = false;                           // not read
    float spinnerNumber = 15.0f;                     // discs left
    ComponentLink<Text> spinnerText;                 // shows spinnerNumber
    ObjectLink Effect1, Effect2, Effect3, Effect4, Effect5, Effect6, Effect7, Effect8, Effect9, Effect10,
        Effect11, Effect12, Effect13, Effect14, Effect15;  // magic-effect objects
    ObjectLink EffectBtn1, EffectBtn2, EffectBtn3, EffectBtn4;  // magic attack controls
    ObjectLink EffectPanel;                                     // magic selection panel

private:
    bool isAdsShown = false;  // once-only guard for the advert on death

public:
    static void describe(Fields<PlayerScript>& f);

    // Lifecycle (PlayerScript.cpp).
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;  // steering from the joystick, after all per-frame work

    // Jump control and landing events.
    void Jump();
    void ground();
    void waitG();
    void downForce();

    // Damage (PlayerScriptDamage.cpp).
    void takeDamage(int amount, Vec3 hitpoint);
    void onTriggerEnter(Collider& other) override;     // blows ("EPunch", "EKick")
    void onCollisionEnter(const Collision& c) override;  // bullets ("Bullet")
    // True from the first damage step that leaves currentHealth at 0 or below.
    bool isDead() const { return dead_; }

    // Melee (PlayerScriptMelee.cpp).
    void Punch();
    void Kick();
    void CollisionOn();
    void CollisionOff();
    void CollisionOnK();
    void CollisionOffK();
    void particlePlay();
    void particlePlay2();

    // Magic (PlayerScriptMagic.cpp).
    void EffectPanelTurnOn();
    void ChangeMagicEffect(int effect);
    void MajicEffect1(int i);
    void PlayAnim1();
    void PlayAnim2();
    void PlayAnim3();
    void PlayAnim4();
    void PlayAnim5();
    void PlayAnim6();
    void PlayAnim8();
    void PlayAnim9();
    void PlayAnim16();
    void TurnOffAnim3();
    void TurnOffAnim4();
    void TurnOffAnim7();
    void TurnOffAnim9();

    // The disc (PlayerScriptSpinner.cpp): the throw control, and the throw clip's event.
    void animate();
    void Throw();
    // Whether a lock-on cut started by a throw is still this form's to end.
    bool cutRunning() const { return cut_.running(); }

private:
    void showDiscCount();
    void die(bool withSound, bool withAdvert);
    void restoreAttackControls();

    bool dead_ = false;
    bool attackControlsHidden_ = false;  // Jump() hid punchButton and kickButton
    LockOnCut cut_;                      // the lock-on cut of the last throw that made one
};

}  // namespace st::game
