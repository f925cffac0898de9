// An upright capsule moved by code with collide-and-slide: it stops at solid colliders, slides
// along walls, climbs steps up to stepOffset and slopes up to slopeLimit, and passes through
// triggers (which see it). Its capsule is itself a collider in the world: dynamic bodies hit it
// and report solid contacts to the object's behaviours, and trigger volumes report it entering.
//
// isGrounded() reflects the last move: true when that move ended standing on walkable ground
// (touched below, or resting within the skin width of it). When code moves the object's
// transform directly, the next physics step re-tests the ground under the new pose.
//
// A RigidBody on the same object does not simulate by itself: its pushes (addForce) and gravity
// (useGravity) build up a push velocity that the controller spends with a move each physics
// step; what blocks the move takes the blocked part of the push velocity away, and the body's
// drag slows it. A kinematic body collects nothing.
#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace st {

enum class CollisionFlags : uint8_t {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline bool any(CollisionFlags a, CollisionFlags b) { return (static_cast<uint8_t>(a) & static_cast<uint8_t>(b)) != 0; }

class CharacterController : public Collider {
    ST_COMPONENT(CharacterController)
public:
    float height() const { return height_; }
    void setHeight(float h);
    float radius() const { return radius_; }
    void setRadius(float r);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float s) { stepOffset_ = s; }
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float w) { skinWidth_ = w; }
    float minMoveDistance() const { return minMoveDistance_; }
    void setMinMoveDistance(float d) { minMoveDistance_ = d; }

    // Moves by `delta` (world metres), stopping at and sliding along solid colliders.
    CollisionFlags move(const Vec3& delta);
    // Moves at a horizontal velocity for this frame's time (the fixed step inside physics
    // steps); gravity builds up by itself while the controller is in the air. Returns grounded.
    bool simpleMove(const Vec3& velocity);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The displacement of the last move divided by its frame time.
    Vec3 velocity() const { return velocity_; }

    // The capsule ignores the object's scale.
    ShapePtr createShape(const Vec3& scale) const override;
    Vec3 shapeOffset(const Vec3&) const override { return center_; }

    static void describe(Fields<CharacterController>& f) {
        f.field("center", &CharacterController::center_);
        f.field("height", &CharacterController::height_);
        f.field("radius", &CharacterController::radius_);
        f.field("stepOffset", &CharacterController::stepOffset_);
        f.field("slopeLimit", &CharacterController::slopeLimit_);
        f.field("skinWidth", &CharacterController::skinWidth_);
        f.field("minMoveDistance", &CharacterController::minMoveDistance_);
    }

private:
    friend class detail::PhysicsWorld;
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;

    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;  // simpleMove's gravity
};

}  // namespace st
