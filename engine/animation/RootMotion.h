// Moves an animated body by its current state's root motion: a velocity in the body's own axes,
// a turn about world up, and a jump that gives it an upward speed which gravity then takes away.
//
// Where the motion goes:
// - CharacterController: move(delta) every update. Without a dynamic RigidBody using gravity on
//   the object, the vertical speed is kept here: a jump sets it, the controller's gravity lowers
//   it every update, and a move that ends grounded (or hits a ceiling) stops it. With such a body,
//   physics owns the fall and a jump is a velocity change of the body.
// - A dynamic RigidBody (no controller): while a state has root motion, its horizontal velocity
//   is set from the state's, a jump sets its upward velocity, gravity is the body's; leaving root
//   motion stops the horizontal velocity once, and afterwards the body is left to physics.
// - Otherwise the transform: moved directly; a jump rises and falls back to the height it left
//   from (there is no ground test without physics).
// Turning always rotates the transform about world up. A state without gravity (flight) holds the
// body's height.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/Link.h"

namespace st {

class CharacterController;
class GameObject;
class RigidBody;

class RootMotion {
public:
    // One update: `clipDt` is the state's clip time that passed (scaled by the playback speeds),
    // `dt` the game clock that passed; `jumped` says the state's jump time fell in this update.
    void apply(GameObject& object, const RootMotionDef& motion, float clipDt, float dt, bool jumped, float gravity);

    float verticalVelocity() const { return verticalVelocity_; }
    void reset();
    // Gives a body back the gravity that a flight state switched off.
    void release() { holdBodyGravity(nullptr, false); }

private:
    void moveCharacter(CharacterController& cc, RigidBody* body, const Vec3& horizontal, const RootMotionDef& motion,
                       float dt, bool jumped, float gravity);
    void moveBody(RigidBody& body, const Vec3& horizontal, const RootMotionDef& motion, float dt, bool jumped);
    void moveTransform(GameObject& object, const Vec3& horizontal, const RootMotionDef& motion, float dt,
                       bool jumped, float gravity);
    // Flight: a body's own gravity is switched off while a state without gravity plays.
    void holdBodyGravity(RigidBody* body, bool hold);

    float verticalVelocity_ = 0.0f;
    // Transform-only bodies: the height they left from counts as the ground.
    bool airborne_ = false;
    float groundHeight_ = 0.0f;
    // A dynamic body whose velocity root motion set.
    bool drivingBody_ = false;
    ComponentLink<RigidBody> heldGravity_;
};

}  // namespace st
