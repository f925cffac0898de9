// The physics of one World: a Bullet world stepped once per fixed step (0.02 s), the colliders,
// bodies and character controllers in it, contact events after each step, and queries (rays,
// sphere overlaps). installPhysics adds it; behaviours reach it through world.system<PhysicsSystem>().
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace st {

class Collider;
class World;
namespace detail {
class PhysicsWorld;
}

class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // Nearest collider along the ray within maxDistance on a layer in layerMask; a collider that
    // contains the origin is not hit. Fills `hit` when given.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                 uint32_t layerMask = LayerTable::kDefaultRaycastMask, RaycastHit* hit = nullptr);
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                 uint32_t layerMask = LayerTable::kDefaultRaycastMask) {
        return raycast(origin, direction, maxDistance, layerMask, hit);
    }
    // Every collider along the ray, nearest first (one hit per collider).
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       uint32_t layerMask = LayerTable::kDefaultRaycastMask);
    // Colliders touching or inside the sphere.
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius,
                                         uint32_t layerMask = LayerTable::kAllLayers);

    // Whether queries report trigger colliders (default: yes).
    bool queriesHitTriggers = true;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Steps taken since the world started.
    uint64_t stepCount() const;
    // Collider pairs in contact after the last step.
    size_t contactPairCount() const;

    // The Bullet world itself (engine use, tools, benchmarks).
    btDiscreteDynamicsWorld& bulletWorld();
    detail::PhysicsWorld& impl() { return *impl_; }

    // Colliders that joined since the last frame take their place before the frame's work.
    void readInput(World& world) override;
    void physicsStep(World& world, float dt) override;
    void sceneUnloading(World& world) override;

private:
    std::unique_ptr<detail::PhysicsWorld> impl_;
};

// The world's physics, or nullptr when installPhysics has not run.
PhysicsSystem* physicsOf(World& world);

}  // namespace st
