/*
 * Passes movement on to the physics world, which does the sliding. simpleMove adds its own fall
 * speed and goes through move. Size changes only mark the shape, and move applies pending rebuilds
 * first.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace st {

void CharacterController::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CharacterController::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

ShapePtr CharacterController::createShape(const Vec3&) const {
    const float r = std::max(1e-3f, radius_);
    // Bullet's capsule height leaves out the round ends: height 2 with radius 0.5 passes 1, while
    // height 0.6 passes 0, a sphere.
    return ShapePtr(new btCapsuleShape(r, std::max(0.0f, height_ - 2.0f * r)));
}

CollisionFlags CharacterController::move(const Vec3& delta) {
    auto* pw = detail::physicsWorldOf(*this);
    if (!pw || !isActiveAndEnabled()) return CollisionFlags::None;
    pw->rebuild();
    return pw->moveController(*this, delta, world().deltaTime());
}

bool CharacterController::simpleMove(const Vec3& velocity) {
    auto* pw = detail::physicsWorldOf(*this);
    if (!pw || !isActiveAndEnabled()) return grounded_;
    const float dt = world().deltaTime();
    const float g = world().system<PhysicsSystem>()->gravity().y;
    // With gravity -10 and a step of 0.02 s, a grounded capsule starts from 0, reaches -0.2 m/s
    // and moves down 0.004 m.
    if (grounded_) fallSpeed_ = 0.0f;
    fallSpeed_ += g * dt;  // grounded, this one step of gravity keeps the capsule on the ground
    move(Vec3(velocity.x * dt, fallSpeed_ * dt, velocity.z * dt));
    if (grounded_) fallSpeed_ = 0.0f;
    return grounded_;
}

}  // namespace st
