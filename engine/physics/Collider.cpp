/*
 * Stores collider settings and reports changes to the physics world. Setters write the field
 * first, then call shapeChanged, so the later rebuild reads the new value. Without a physics world
 * the value is simply kept.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Actor.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace st {

void Collider::setTrigger(bool trigger) {
    // An unchanged value returns early and so spares a rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

void Collider::setFriction(float f) {
    friction_ = f;
    shapeChanged();
}

void Collider::setBounciness(float b) {
    bounciness_ = b;
    shapeChanged();
}

void Collider::setSenses(LayerNames layers) {
    if (layers == senses_) return;
    senses_ = std::move(layers);
    shapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
    // In the physics world the actor already knows its body; outside it, the object and its
    // parents are searched.
    if (actor_) return actor_->body;
    if (!hasOwner()) return nullptr;
    return gameObject().getComponentInParent<RigidBody>();
}

void Collider::shapeChanged() {
    if (auto* pw = detail::physicsWorldOf(*this)) pw->colliderChanged(*this);
}

void Collider::onEnable() {
    if (auto* pw = detail::physicsWorldOf(*this)) pw->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (auto* pw = detail::physicsWorldOf(*this)) pw->colliderLeaves(*this);
}

void Collider::onDestroy() {
    if (auto* pw = detail::physicsWorldOf(*this)) {
        pw->colliderLeaves(*this);
        // Leaving comes first, then the physics world is asked to keep the collider alive while
        // events are being dispatched.
        pw->keepAliveDuringDispatch(*this);
    }
}

}  // namespace st
