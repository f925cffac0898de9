// A rigid body makes its object (and the colliders on it and its children) move under physics:
// pushed by forces, falling under gravity, bouncing off solid colliders. A kinematic body is
// moved by code instead and shoves dynamic bodies out of its way. On an object that also has a
// CharacterController the body does not simulate on its own: it collects pushes and gravity
// into a push velocity that the controller's mover spends each physics step (see
// CharacterController).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace st {

namespace detail {
class PhysicsWorld;
struct Actor;
}  // namespace detail

enum class ForceMode {
    Force,           // a force in newtons acting over one physics step: impulse = force × step
    Impulse,         // an impulse in newton-seconds, at once
    VelocityChange,  // a change of velocity in m/s, whatever the mass
    Acceleration,    // an acceleration in m/s² acting over one physics step, whatever the mass
};

class RigidBody : public Component {
    ST_COMPONENT(RigidBody)
public:
    float mass() const { return mass_; }
    void setMass(float kg);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Linear damping per second: the velocity shrinks by drag × step each physics step.
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);

    // Freezing an axis keeps the simulation from moving (position) or turning (rotation) along it.
    void setFreezePosition(bool x, bool y, bool z);
    void setFreezeRotation(bool x, bool y, bool z);
    void setFreezeRotation(bool all) { setFreezeRotation(all, all, all); }
    bool freezeRotationX() const { return freezeRotationX_; }
    bool freezeRotationY() const { return freezeRotationY_; }
    bool freezeRotationZ() const { return freezeRotationZ_; }

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& w);

    // Pushes add up until the next physics step, which applies them.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Moves the body to `position` at the next physics step (kinematic bodies carry what they
    // meet along; dynamic ones are placed there).
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);
    Vec3 position() const;
    Quat rotation() const;

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    static void describe(Fields<RigidBody>& f) {
        f.field("mass", &RigidBody::mass_);
        f.field("isKinematic", &RigidBody::isKinematic_);
        f.field("useGravity", &RigidBody::useGravity_);
        f.field("drag", &RigidBody::drag_);
        f.field("angularDrag", &RigidBody::angularDrag_);
        f.field("freezePositionX", &RigidBody::freezePositionX_);
        f.field("freezePositionY", &RigidBody::freezePositionY_);
        f.field("freezePositionZ", &RigidBody::freezePositionZ_);
        f.field("freezeRotationX", &RigidBody::freezeRotationX_);
        f.field("freezeRotationY", &RigidBody::freezeRotationY_);
        f.field("freezeRotationZ", &RigidBody::freezeRotationZ_);
    }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class detail::PhysicsWorld;
    void changed();  // a setting changed: re-applied before the next step

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;
    bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;

    // State kept here so that it survives (re)building the Bullet body.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Vec3 pendingImpulse_{0.0f};         // N·s, applied at the next step
    Vec3 pendingVelocityChange_{0.0f};  // m/s
    Vec3 pendingAngularImpulse_{0.0f};
    Vec3 pendingAngularVelocityChange_{0.0f};
    bool hasMoveTarget_ = false, hasRotateTarget_ = false;
    Vec3 moveTarget_{0.0f};
    Quat rotateTarget_ = kIdentity;
    int sleepRequest_ = 0;  // -1 wake, +1 sleep, at the next step
    detail::Actor* actor_ = nullptr;
    bool queued_ = false;
};

}  // namespace st
