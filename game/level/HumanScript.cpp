/*
 * Drives the human form from three sides: the joystick sets animation values each physics step,
 * named handlers start attacks and jumps, and physics contacts bring landing and damage. Jump only
 * raises an animation flag; the upward push comes separately from Force. Leaving the ground and
 * touching it start delayed calls that flip readytoLand, which gates the landing effect. Health
 * falls through trigger contacts alone, and nothing here undoes a death.
 */
#include "game/level/HumanScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/enemies/EnemyScript.h"
#include "game/shared/HitVolume.h"
#include "game/shared/Names.h"

namespace st::game {

void HumanScript::describe(Fields<HumanScript>& f) {
    using H = HumanScript;
    f.state("h", &H::h);
    f.field("v", &H::v);
    f.state("rigi", &H::rigi);
    f.field("speed", &H::speed);
    f.field("jumpSpeed", &H::jumpSpeed);
    f.state("anim", &H::anim);
    f.field("currentState", &H::currentState);
    f.state("enemy", &H::enemy);
    f.field("enemyStates", &H::enemyStates);
    f.field("startingHealth", &H::startingHealth);
    f.field("currentHealth", &H::currentHealth);
    f.field("healthSlider", &H::healthSlider);
    f.field("rageSlider", &H::rageSlider);
    f.field("DamageImage", &H::DamageImage);
    f.field("flashSpeed", &H::flashSpeed);
    f.field("flashColor", &H::flashColor);
    f.field("damage", &H::damage);
    f.field("amount", &H::amount);
    f.field("random", &H::random);
    f.field("youLose", &H::youLose);
    f.field("Controls", &H::Controls);
    f.field("grounded", &H::grounded);
    f.field("readytoLand", &H::readytoLand);
    f.field("par1", &H::par1);
    f.field("par2", &H::par2);
    f.field("par3", &H::par3);
    f.field("punch", &H::punch);
    f.field("kick", &H::kick);

    // The collision methods name landReady and landReadyN by these strings in invoke, so a rename
    // must be made in both places.
    f.handler("Punch", &H::Punch);
    f.handler("Kick", &H::Kick);
    f.handler("Jump", &H::Jump);
    f.handler("Force", &H::Force);
    f.handler("landReady", &H::landReady);
    f.handler("landReadyN", &H::landReadyN);
    f.handler("CollisionOn", &H::CollisionOn);
    f.handler("CollisionOff", &H::CollisionOff);
    f.handler("CollisionOnK", &H::CollisionOnK);
    f.handler("CollisionOffK", &H::CollisionOffK);
}

namespace {
// A contact that carries no object counts as not ground.
bool onGroundLayer(const Collision& c) { return c.gameObject && c.gameObject->layer() == layers::HumanGround; }
}  // namespace

// Overwrites whatever currentHealth held; the slider is not written until the first blow.
void HumanScript::awake() { currentHealth = startingHealth; }

void HumanScript::start() {
    rigi.set(gameObject().getComponent<RigidBody>());
    anim.set(gameObject().getComponent<Animator>());
}

void HumanScript::fixedUpdate() {
    const InputState& input = world().input();
    h = input.getAxis("Horizontal");
    v = input.getAxis("Vertical");
    if (Animator* a = anim.get()) {
        // Both parameters receive the vertical axis; the horizontal one is stored but drives
        // nothing here.
        a->setFloat("Speed", v);
        a->setFloat("SpeedN", v);
    }
}

void HumanScript::Punch() {
    if (Animator* a = anim.get()) a->play("Attack");
}
void HumanScript::Kick() {
    if (Animator* a = anim.get()) a->play("Kick");
}
void HumanScript::Jump() { anim.call(&Animator::setBool, "Jump", true); }

void HumanScript::Force() {
    rigi.call(&RigidBody::addForce, Vec3(0.0f, 1.0f, 0.0f) * jumpSpeed, ForceMode::Force);
    // Cleared at once instead of waiting for onCollisionExit; a contact step that still follows
    // sets it again.
    grounded = false;
}

void HumanScript::landReady() { readytoLand = true; }
void HumanScript::landReadyN() { readytoLand = false; }

void HumanScript::CollisionOn() { setHitVolume(punch, true); }
void HumanScript::CollisionOff() { setHitVolume(punch, false); }
void HumanScript::CollisionOnK() { setHitVolume(kick, true); }
void HumanScript::CollisionOffK() { setHitVolume(kick, false); }

// On every physics step of a continuing contact with the ground layer: grounded, not ready to
// land half a second from now, and the landing effect while ready.
void HumanScript::onCollisionStay(const Collision& c) {
    if (onGroundLayer(c)) {
        grounded = true;
        invoke("landReadyN", 0.5f);
    }
    // Ready comes on half a second after the ground is left. A touchdown after 0.8 seconds in the
    // air therefore clears "Jump" on its first contact step, while one after 0.3 seconds waits for
    // the delayed call.
    if (onGroundLayer(c) && readytoLand) {
        anim.call(&Animator::setBool, "Jump", false);
        par1.call(&ParticleEffect::play);
        par2.call(&ParticleEffect::play);
        par3.call(&ParticleEffect::play);
    }
}

void HumanScript::onCollisionExit(const Collision& c) {
    if (!onGroundLayer(c)) return;
    grounded = false;
    invoke("landReady", 0.5f);
}

void HumanScript::onTriggerEnter(Collider& other) {
    const GameObject& striker = other.gameObject();
    if (!striker.hasTag(tags::EPunch) && !striker.hasTag(tags::EKick)) return;
    if (Animator* a = anim.get()) a->play("Hitimpact");
    currentHealth -= amount;
    // The slider gets raw health, not a fraction, so its range has to suit startingHealth.
    healthSlider.call(&Slider::setValue, static_cast<float>(currentHealth));
    // With 100 health and 5 per blow, the twentieth blow leaves 0 and goes on to the death steps.
    // Further blows take health below zero and repeat them.
    if (currentHealth > 0) return;
    dead_ = true;
    anim.call(&Animator::setBool, "Death", true);
    Controls.setActive(false);
    youLose.setActive(true);
}

}  // namespace st::game
