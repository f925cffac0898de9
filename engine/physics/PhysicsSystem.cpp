/*
 * Connects a World to its Bullet simulation by forwarding queries, settings and the per-frame and
 * per-step hooks to the PhysicsWorld it owns. readInput rebuilds what is waiting, and physicsStep
 * advances the simulation. Components find the same PhysicsWorld through physicsWorldOf, and
 * installPhysics sets up the system together with its component types.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace st {

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<detail::PhysicsWorld>(world)) {}

// Defined here because the header only forward-declares PhysicsWorld, which unique_ptr must see
// whole to delete.
PhysicsSystem::~PhysicsSystem() = default;

bool PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                            RaycastHit* hit) {
    // The public flag is copied before each query, so a change to it takes effect at the next
    // query without a setter.
    impl_->queriesHitTriggers = queriesHitTriggers;
    return impl_->raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  uint32_t layerMask) {
    impl_->queriesHitTriggers = queriesHitTriggers;
    return impl_->raycastAll(origin, direction, maxDistance, layerMask);
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& centre, float radius, uint32_t layerMask) {
    impl_->queriesHitTriggers = queriesHitTriggers;
    return impl_->overlapSphere(centre, radius, layerMask);
}

Vec3 PhysicsSystem::gravity() const { return detail::toVec(impl_->bullet().getGravity()); }

void PhysicsSystem::setGravity(const Vec3& g) { impl_->setGravity(g); }

uint64_t PhysicsSystem::stepCount() const { return impl_->steps(); }

size_t PhysicsSystem::contactPairCount() const { return impl_->pairCount(); }

btDiscreteDynamicsWorld& PhysicsSystem::bulletWorld() { return impl_->bullet(); }

void PhysicsSystem::readInput(World&) { impl_->rebuild(); }
void PhysicsSystem::physicsStep(World&, float dt) { impl_->step(dt); }

void PhysicsSystem::sceneUnloading(World&) { impl_->sceneUnloading(); }

PhysicsSystem* physicsOf(World& world) { return world.system<PhysicsSystem>(); }

PhysicsSystem& installPhysics(World& world) {
    // A second call returns the existing system and registers nothing again.
    if (PhysicsSystem* existing = world.system<PhysicsSystem>()) return *existing;
    PhysicsSystem& p = world.addSystem(std::make_unique<PhysicsSystem>(world));
    TypeRegistry& types = world.types();
    types.add<BoxCollider>();
    types.add<SphereCollider>();
    types.add<CapsuleCollider>();
    types.add<MeshCollider>();
    types.add<HeightfieldCollider>();
    types.add<RigidBody>();
    types.add<CharacterController>();
    return p;
}

const std::string& Collision::otherTag() const {
    // The function returns a reference, so the fallback needs static storage; a plain local string
    // would dangle.
    static const std::string none;
    return gameObject ? gameObject->tag() : none;
}

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

RigidBody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace detail {

// The deleter lives where Bullet's shape type is complete, so its virtual destructor runs.
void ShapeDeleter::operator()(btCollisionShape* shape) const { delete shape; }

// Gives null when the component is in no world or the world has no physics, so callers must check
// before use.
PhysicsWorld* physicsWorldOf(const Component& c) {
    if (!c.inWorld()) return nullptr;
    PhysicsSystem* p = c.world().system<PhysicsSystem>();
    return p ? &p->impl() : nullptr;
}

}  // namespace detail

}  // namespace st
