/*
 * Keeps a body's settings, velocities and requests on the component and passes them to Bullet when
 * there is a live body to receive them. Setters store a value and call changed(), which tells the
 * PhysicsWorld. Velocity, pose and sleep queries read the Bullet body while it simulates and
 * otherwise fall back on the component or its transform. Forces and move targets are only recorded
 * here, for the physics step to use.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/World.h"
#include "engine/physics/detail/Actor.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace st {

namespace {
// The Bullet body when this component simulates on its own (not kinematic, no controller).
btRigidBody* simulated(detail::Actor* a) {
    // All four conditions matter: an actor can exist without a Bullet body, be of another kind, or
    // be out of the Bullet world. Null tells callers to use the stored state.
    return a && a->bt && a->kind == detail::Actor::Kind::Dynamic && a->inBulletWorld ? a->bt.get() : nullptr;
}
}  // namespace

void RigidBody::changed() {
    if (auto* pw = detail::physicsWorldOf(*this)) pw->bodyChanged(*this);
}

void RigidBody::setMass(float kg) {
    mass_ = kg;
    changed();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // The live velocity is saved before the switch, because velocity() returns velocity_ once the
    // body stops simulating.
    if (btRigidBody* bt = simulated(actor_)) velocity_ = detail::toVec(bt->getLinearVelocity());
    isKinematic_ = kinematic;
    changed();
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    changed();
}

void RigidBody::setDrag(float perSecond) {
    drag_ = perSecond;
    changed();
}

void RigidBody::setAngularDrag(float perSecond) {
    angularDrag_ = perSecond;
    changed();
}

void RigidBody::setFreezePosition(bool x, bool y, bool z) {
    freezePositionX_ = x;
    freezePositionY_ = y;
    freezePositionZ_ = z;
    changed();
}

void RigidBody::setFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX_ = x;
    freezeRotationY_ = y;
    freezeRotationZ_ = z;
    changed();
}

Vec3 RigidBody::velocity() const {
    if (btRigidBody* bt = simulated(actor_)) return detail::toVec(bt->getLinearVelocity());
    return velocity_;
}

void RigidBody::setVelocity(const Vec3& v) {
    // Stored even when Bullet gets it too, so the value is there if the body is not simulating.
    velocity_ = v;
    if (btRigidBody* bt = simulated(actor_)) {
        bt->setLinearVelocity(detail::toBt(v));
        // Bullet does not move a sleeping body, so the new velocity would have no effect without
        // waking it.
        bt->activate(true);
    }
}

Vec3 RigidBody::angularVelocity() const {
    if (btRigidBody* bt = simulated(actor_)) return detail::toVec(bt->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    if (btRigidBody* bt = simulated(actor_)) {
        bt->setAngularVelocity(detail::toBt(w));
        bt->activate(true);
    }
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_) return;  // code moves kinematic bodies; pushes do nothing
    // Outside a world there is no clock to ask, so the usual 0.02 s step is assumed.
    const float step = hasOwner() && inWorld() ? world().clock().fixedDeltaTime : 0.02f;
    switch (mode) {
    // Impulses and velocity changes are summed apart because only the former depend on mass. A
    // force of 100 N over a 0.02 s step adds 2 N·s; an acceleration of 10 m/s² adds 0.2 m/s.
    case ForceMode::Force: pendingImpulse_ += force * step; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    case ForceMode::Acceleration: pendingVelocityChange_ += force * step; break;
    }
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    const float step = hasOwner() && inWorld() ? world().clock().fixedDeltaTime : 0.02f;
    switch (mode) {
    case ForceMode::Force: pendingAngularImpulse_ += torque * step; break;
    case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
    case ForceMode::VelocityChange: pendingAngularVelocityChange_ += torque; break;
    case ForceMode::Acceleration: pendingAngularVelocityChange_ += torque * step; break;
    }
}

void RigidBody::movePosition(const Vec3& position) {
    // The flag marks a waiting target, so zero remains a valid position; a later call before the
    // step replaces the earlier target.
    hasMoveTarget_ = true;
    moveTarget_ = position;
}

void RigidBody::moveRotation(const Quat& rotation) {
    hasRotateTarget_ = true;
    rotateTarget_ = rotation;
}

Vec3 RigidBody::position() const {
    if (btRigidBody* bt = simulated(actor_)) return detail::toVec(bt->getWorldTransform().getOrigin());
    return transform().position();
}

Quat RigidBody::rotation() const {
    if (btRigidBody* bt = simulated(actor_)) return detail::toQuat(bt->getWorldTransform().getRotation());
    return transform().rotation();
}

void RigidBody::sleep() {
    if (btRigidBody* bt = simulated(actor_)) {
        bt->setLinearVelocity(btVector3(0, 0, 0));
        bt->setAngularVelocity(btVector3(0, 0, 0));
        // forceActivationState is used because plain setActivationState is ignored on a body whose
        // deactivation is disabled.
        bt->forceActivationState(ISLAND_SLEEPING);
        sleepRequest_ = 0;
        return;
    }
    // With no simulating body the wish is kept as a request; a later wakeUp overwrites it.
    sleepRequest_ = 1;
}

void RigidBody::wakeUp() {
    if (btRigidBody* bt = simulated(actor_)) {
        bt->activate(true);
        sleepRequest_ = 0;
        return;
    }
    sleepRequest_ = -1;
}

bool RigidBody::isSleeping() const {
    if (btRigidBody* bt = simulated(actor_)) return !bt->isActive();
    // Only a waiting sleep request counts; 0 and -1 both read as awake.
    return sleepRequest_ > 0;
}

void RigidBody::onEnable() {
    if (auto* pw = detail::physicsWorldOf(*this)) pw->bodyEnabled(*this);
}

void RigidBody::onDisable() {
    if (auto* pw = detail::physicsWorldOf(*this)) pw->bodyLeaves(*this);
}

void RigidBody::onDestroy() {
    if (auto* pw = detail::physicsWorldOf(*this)) {
        pw->bodyLeaves(*this);
        pw->keepAliveDuringDispatch(*this);
    }
}

}  // namespace st
