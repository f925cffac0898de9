// The player's human form: feeds the joystick into its animation values, punches and kicks with
// its own hit volumes ("HPunch", "HKick"), jumps by pushing its body up, lands on layer 10, takes
// enemies' blows and dies. No magic, spinner, flight or advert.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "game/shared/AnimationStates.h"

namespace st {
class Animator;
class Image;
class ParticleEffect;
class RigidBody;
class Slider;
}  // namespace st

namespace st::game {

class EnemyScript;

class HumanScript : public Behaviour {
    ST_COMPONENT(HumanScript)
private:
    float h = 0.0f;  // joystick "Horizontal" of the last physics step; not read further

public:
    float v = 0.0f;  // joystick "Vertical" of the last physics step

private:
    ComponentLink<RigidBody> rigi;  // pushed by Force(); taken at the first frame

public:
    float speed = 10.0f;       // not read
    float jumpSpeed = 100.0f;  // upward force of Force()

private:
    ComponentLink<Animator> anim;  // taken at the first frame

public:
    HumanAnimationStates currentState = HumanAnimationStates::Idle;  // reported by HumanBehaviourScript

private:
    ComponentLink<EnemyScript> enemy;  // not read

public:
    EnemyAnimationStates enemyStates = EnemyAnimationStates::Idle;  // not read
    int startingHealth = 100;
    int currentHealth = 100;  // = startingHealth at creation; not clamped
    ComponentLink<Slider> healthSlider;
    ComponentLink<Slider> rageSlider;          // not read
    ComponentLink<Image> DamageImage;          // not read
    float flashSpeed = 5.0f;                   // not read
    Color flashColor{1.0f, 0.0f, 0.0f, 0.1f};  // not read
    bool damage = false;                       // not read
    int amount = 5;                            // health lost per blow
    int random = 0;                            // not written or read
    ObjectLink youLose;                        // loss panel
    ObjectLink Controls;                       // on-screen controls, hidden on death
    bool grounded = false;                     // touching the ground layer
    bool readytoLand = false;                  // enables the landing effect
    ComponentLink<ParticleEffect> par1, par2, par3;  // landing particles
    ObjectLink punch, kick;                          // hit volumes ("HPunch", "HKick")

    static void describe(Fields<HumanScript>& f);

    void awake() override;
    void start() override;
    void fixedUpdate() override;  // joystick into "Speed" and "SpeedN"

    void Punch();
    void Kick();
    void Jump();
    void Force();  // jump event: push up, leave the ground
    void landReady();
    void landReadyN();
    void CollisionOn();
    void CollisionOff();
    void CollisionOnK();
    void CollisionOffK();

    void onTriggerEnter(Collider& other) override;       // blows ("EPunch", "EKick")
    void onCollisionStay(const Collision& c) override;   // ground contact (layer 10)
    void onCollisionExit(const Collision& c) override;   // ground left

    // True from the first blow that leaves currentHealth at 0 or below.
    bool isDead() const { return dead_; }

private:
    bool dead_ = false;
};

}  // namespace st::game
