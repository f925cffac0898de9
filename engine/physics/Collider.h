// Base of every collider: a shape on an object that is solid (bodies bounce off it, contact
// events) or a trigger (overlap events only). Without a RigidBody above it a collider is static,
// or kinematic once code moves its transform; on a body (or a child of one) it moves with the body.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace st {

class Behaviour;
class RigidBody;
class PhysicsSystem;
namespace detail {
class PhysicsWorld;
struct Actor;
// What contact events would reach on an object, cached until its components change.
struct ReceiverCache {
    uint64_t componentsVersion = ~uint64_t(0);
    int behaviours = 0;
    Behaviour* only = nullptr;  // the one behaviour, when there is exactly one
};
struct ShapeDeleter {
    void operator()(btCollisionShape* shape) const;
};
}  // namespace detail

// A Bullet shape owned by the engine.
using ShapePtr = std::unique_ptr<btCollisionShape, detail::ShapeDeleter>;

class Collider : public Component {
public:
    // The shapes' common name, for links to a collider of any shape.
    static constexpr std::string_view typeName() { return "Collider"; }
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's own axes.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    // The layers a trigger senses: when given, it meets only colliders on these layers (and
    // triggers that sense its own layer), so it costs nothing beside what it would ignore; an
    // empty list senses nothing (a volume that only others look for). Not given: every layer the
    // collision matrix lets it meet.
    const LayerNames& senses() const { return senses_; }
    void setSenses(LayerNames layers);

    // The body this collider moves with (on its object or a parent), or nullptr.
    RigidBody* attachedRigidbody() const;
    // True while the collider takes part in the physics world.
    bool inPhysicsWorld() const { return actor_ != nullptr; }

    // Builds the Bullet shape for the object's world scale (engine use).
    virtual ShapePtr createShape(const Vec3& scale) const = 0;
    // Where the Bullet shape's origin sits in the object's axes (engine use).
    virtual Vec3 shapeOffset(const Vec3& scale) const { return center_ * scale; }

    static void describe(Fields<Collider>& f) {
        f.field("isTrigger", &Collider::isTrigger_);
        f.field("center", &Collider::center_);
        f.field("friction", &Collider::friction_);
        f.field("bounciness", &Collider::bounciness_);
        f.field("senses", &Collider::senses_);
    }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // Subclasses call this when their shape changes; the collider is rebuilt before the next
    // physics step or query.
    void shapeChanged();

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    float friction_ = 0.5f;
    float bounciness_ = 0.0f;
    LayerNames senses_;

private:
    friend class detail::PhysicsWorld;

    // Physics-world bookkeeping.
    detail::Actor* actor_ = nullptr;  // the Bullet object this collider is part of
    int childIndex_ = 0;              // its child index in the actor's compound shape
    uint32_t serial_ = 0;             // fresh each time it joins the world; pairs are keyed by it
    uint64_t seenVersion_ = 0;        // transform version at the last sync
    bool queued_ = false;             // waiting for the next rebuild
    detail::ReceiverCache receivers_; // of its own object
    ShapePtr shape_;
};

}  // namespace st
