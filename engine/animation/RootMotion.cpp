/*
 * Turns a state's root motion into one step per update. apply() rotates that step into world axes,
 * turns the object, settles whether a body's gravity is held, then hands the step to one mover:
 * character controller first, then dynamic body, then bare transform. Vertical speed, takeoff
 * height and the held body carry over between updates until reset().
 */
#include "engine/animation/RootMotion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"

namespace st {

namespace {
// Treats an inactive or disabled component as absent, so apply() falls through to the next mover.
template <class T>
T* activeComponent(GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}
}  // namespace

void RootMotion::reset() {
    // Comes first because giving gravity back needs the link that is cleared below.
    release();
    verticalVelocity_ = 0.0f;
    airborne_ = false;
    groundHeight_ = 0.0f;
    drivingBody_ = false;
    heldGravity_.reset();
}

void RootMotion::holdBodyGravity(RigidBody* body, bool hold) {
    if (hold) {
        // Only a body whose gravity was on is recorded, so release never switches on gravity that
        // was already off.
        if (body && !body->isKinematic() && body->useGravity() && !heldGravity_) {
            body->setUseGravity(false);
            Vec3 v = body->velocity();
            v.y = 0.0f;
            body->setVelocity(v);
            heldGravity_.set(body);
        }
    } else if (RigidBody* held = heldGravity_.get()) {
        held->setUseGravity(true);
        heldGravity_.reset();
    }
}

void RootMotion::apply(GameObject& object, const RootMotionDef& motion, float clipDt, float dt, bool jumped,
                       float gravity) {
    Transform& t = object.transform();
    // The step along the body's own axes uses its facing before this update's turn.
    const Vec3 horizontal = motion.any ? t.rotation() * (motion.velocity * clipDt) : Vec3(0.0f);
    if (motion.any && motion.turnRate != 0.0f) t.rotate(Vec3(0.0f, motion.turnRate * clipDt, 0.0f), Space::World);

    RigidBody* body = activeComponent<RigidBody>(object);
    holdBodyGravity(body, !motion.gravity);
    if (auto* cc = activeComponent<CharacterController>(object))
        moveCharacter(*cc, body, horizontal, motion, dt, jumped, gravity);
    else if (body && !body->isKinematic())
        moveBody(*body, horizontal, motion, dt, jumped);
    else
        moveTransform(object, horizontal, motion, dt, jumped, gravity);
}

void RootMotion::moveCharacter(CharacterController& cc, RigidBody* body, const Vec3& horizontal,
                               const RootMotionDef& motion, float dt, bool jumped, float gravity) {
    // A body held for flight has useGravity() false by now; the link test keeps it in this branch.
    const bool bodyFalls = body && !body->isKinematic() && (body->useGravity() || heldGravity_.get() == body);
    if (bodyFalls) {
        if (jumped) body->addForce(Vec3(0.0f, motion.jumpSpeed, 0.0f), ForceMode::VelocityChange);
        if (horizontal != Vec3(0.0f)) cc.move(horizontal);
        verticalVelocity_ = body->velocity().y + (jumped ? motion.jumpSpeed : 0.0f);
        return;
    }
    if (jumped) verticalVelocity_ = motion.jumpSpeed;
    // Speed changes before the move: with jump speed 5, gravity 10 and dt 0.1 it drops to 4, and
    // the step rises 0.4.
    if (motion.gravity)
        verticalVelocity_ -= gravity * dt;
    else
        verticalVelocity_ = 0.0f;
    const Vec3 delta = horizontal + Vec3(0.0f, verticalVelocity_ * dt, 0.0f);
    if (delta == Vec3(0.0f)) return;
    const CollisionFlags flags = cc.move(delta);
    // Without this, fall speed would keep building while the character stands, and stepping off a
    // ledge would start at that speed.
    if (verticalVelocity_ < 0.0f && cc.isGrounded()) verticalVelocity_ = 0.0f;
    if (verticalVelocity_ > 0.0f && any(flags, CollisionFlags::Above)) verticalVelocity_ = 0.0f;
}

void RootMotion::moveBody(RigidBody& body, const Vec3& horizontal, const RootMotionDef& motion, float dt,
                          bool jumped) {
    if (motion.any) {
        Vec3 v = body.velocity();
        // Dividing by game time keeps the playback rate: 2 m/s with clipDt 0.03 and dt 0.02 steps
        // 0.06, giving 3 m/s. A zero dt gives zero speed.
        const Vec3 h = dt > 0.0f ? horizontal / dt : Vec3(0.0f);
        v.x = h.x;
        v.z = h.z;
        if (jumped) v.y = motion.jumpSpeed;
        if (!motion.gravity) v.y = 0.0f;
        body.setVelocity(v);
        drivingBody_ = true;
    } else if (drivingBody_) {
        Vec3 v = body.velocity();
        v.x = 0.0f;
        v.z = 0.0f;
        body.setVelocity(v);
        drivingBody_ = false;
    }
    verticalVelocity_ = body.velocity().y;
}

void RootMotion::moveTransform(GameObject& object, const Vec3& horizontal, const RootMotionDef& motion, float dt,
                               bool jumped, float gravity) {
    Transform& t = object.transform();
    Vec3 p = t.position() + horizontal;
    if (jumped) {
        // A second jump in mid-air keeps the first takeoff height as the ground.
        if (!airborne_) groundHeight_ = t.position().y;
        airborne_ = true;
        verticalVelocity_ = motion.jumpSpeed;
    }
    if (airborne_) {
        if (motion.gravity) {
            verticalVelocity_ -= gravity * dt;
            p.y += verticalVelocity_ * dt;
            if (p.y <= groundHeight_) {
                p.y = groundHeight_;
                verticalVelocity_ = 0.0f;
                airborne_ = false;
            }
        } else {
            // airborne_ stays set, so a later state with gravity resumes the fall from rest
            // towards groundHeight_.
            verticalVelocity_ = 0.0f;
        }
    }
    if (p != t.position()) t.setPosition(p);
}

}  // namespace st
