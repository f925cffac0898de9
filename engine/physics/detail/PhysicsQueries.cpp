// Ray casts and sphere overlaps against the physics world.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace st::detail {

namespace {

// The shift count is masked to 0..31 so that it stays defined whatever the layer number. With mask
// 0b1000, layer 3 passes and layer 2 does not; a layer of 33 would be read as bit 1.
bool onLayer(const Collider& c, uint32_t mask) { return (mask >> (c.gameObject().layer() & 31)) & 1u; }

// Collects the nearest hit, or the nearest hit of every collider, along a ray.
struct RayCallback : btCollisionWorld::RayResultCallback {
    uint32_t layerMask = 0;
    bool hitTriggers = true;
    bool collectAll = false;
    btVector3 from, to;
    float length = 0.0f;
    // Nearest (or per collider when collecting all).
    struct Found {
        Collider* collider = nullptr;
        float fraction = 1.0f;
        btVector3 normal;
    };
    // Starts at fraction 1, the far end of the ray, and is replaced only by a strictly smaller
    // fraction. A null collider after the cast means that nothing was accepted.
    Found nearest;
    std::unordered_map<Collider*, Found> perCollider;

    // Replaces Bullet's own group and mask test without calling it, so a query sees layers through
    // layerMask and not through the collision matrix. It is a cheap first cut per object;
    // addSingleResult decides per collider.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* a = static_cast<const Actor*>(o->getUserPointer());
        if (!a || a->colliders.empty()) return false;
        const int bits = o->getUserIndex();
        if (bits & kBitNoShape) return false;
        if (!hitTriggers && (bits & kBitTrigger)) return false;
        // Compound children may sit on other layers: those are checked per hit.
        if (!a->compound && !onLayer(*a->colliders[0], layerMask)) return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        const auto* a = static_cast<const Actor*>(o->getUserPointer());
        // For a compound, the field is taken as the child's index. For a single mesh it can hold a
        // triangle number, so it is read only when the actor has a compound.
        const int child = a->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = PhysicsWorld::colliderOf(o, child);
        // Returning the current closest fraction unchanged rejects the hit without shortening the
        // ray, so an ignored collider does not hide one behind it.
        if (!c || !onLayer(*c, layerMask)) return m_closestHitFraction;
        if (!hitTriggers && c->isTrigger()) return m_closestHitFraction;
        // Bullet gives some normals in the object's space. Only the rotation is applied, as a
        // normal has no position.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 dir = to - from;
        // A positive dot product means that the normal points along the ray, away from its origin.
        // A ray going down, (0,-1,0), onto a floor with normal (0,1,0) gives -1, a front hit that
        // is kept as it is.
        if (n.dot(dir) > 0) {
            // The ray met a triangle from behind: meshes are one-sided (so a ray from inside a
            // closed mesh leaves it), terrain is hit from both sides.
            if (dynamic_cast<MeshCollider*>(c)) return m_closestHitFraction;
            n = -n;
        }
        // (Bullet's ray test against convex shapes already skips one that contains the origin.)
        if (n.length2() > 0) n.normalize();
        if (collectAll) {
            // A mesh or terrain can report several triangles for one ray. The first hit makes the
            // collider's entry and a later one replaces it only when nearer, which leaves one hit
            // per collider.
            auto [it, added] = perCollider.try_emplace(c, Found{c, r.m_hitFraction, n});
            if (!added && r.m_hitFraction < it->second.fraction) it->second = Found{c, r.m_hitFraction, n};
            return m_closestHitFraction;  // keep looking
        }
        if (r.m_hitFraction < nearest.fraction) {
            nearest = Found{c, r.m_hitFraction, n};
            // Shortening the ray to this hit lets Bullet skip what lies farther. The collecting
            // branch above must not do this, or it would lose the colliders behind the first.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = o;
        }
        return m_closestHitFraction;
    }
};

// Turns a fraction of the ray into world values. On a ray of length 40, a fraction of 0.25 gives a
// distance of 10 and a point a quarter of the way from start to end.
RaycastHit toHit(const RayCallback::Found& f, const btVector3& from, const btVector3& to, float length) {
    RaycastHit h;
    h.collider = f.collider;
    h.point = toVec(from.lerp(to, f.fraction));
    h.normal = toVec(f.normal);
    h.distance = f.fraction * length;
    return h;
}

}  // namespace

namespace {
// Fills the callback for both kinds of ray cast. On false the callback has not been filled and the
// caller must not cast.
bool setUpRay(RayCallback& cb, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                     bool hitTriggers) {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN fails too, as do a zero direction and a zero or
    // negative distance.
    if (!(len > 1e-9f) || !(maxDistance > 0.0f)) return false;
    const float distance = std::min(maxDistance, 1e6f);  // "infinite" rays stop at 1000 km
    // The direction is normalised so that maxDistance is in world units however long the caller's
    // vector is.
    const Vec3 d = direction / len;
    cb.from = toBt(origin);
    cb.to = toBt(origin + d * distance);
    cb.length = distance;
    cb.layerMask = mask;
    cb.hitTriggers = hitTriggers;
    // Without this flag Bullet turns a triangle's normal towards the ray, and addSingleResult
    // could no longer tell a hit from behind.
    cb.m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    return true;
}
}  // namespace

// Queued component changes are applied first, so a collider enabled just before the call is
// already seen. On a miss the caller's hit is left untouched; hit may be null when only the answer
// matters.
bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit) {
    rebuild();
    RayCallback cb;
    if (!setUpRay(cb, origin, direction, maxDistance, layerMask, queriesHitTriggers)) return false;
    bullet_->rayTest(cb.from, cb.to, cb);
    if (!cb.nearest.collider) return false;
    if (hit) *hit = toHit(cb.nearest, cb.from, cb.to, cb.length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask) {
    rebuild();
    std::vector<RaycastHit> out;
    RayCallback cb;
    if (!setUpRay(cb, origin, direction, maxDistance, layerMask, queriesHitTriggers)) return out;
    cb.collectAll = true;
    bullet_->rayTest(cb.from, cb.to, cb);
    for (auto& [c, f] : cb.perCollider) out.push_back(toHit(f, cb.from, cb.to, cb.length));
    // The map has no useful order, so hits are sorted by distance, and those at equal distance by
    // object path, to give the same result from run to run.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->gameObject().path() < b.collider->gameObject().path();
    });
    return out;
}

// Returns each touched collider once, in the order Bullet reports them. A zero, negative or NaN
// radius gives an empty list.
std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& centre, float radius, uint32_t layerMask) {
    rebuild();
    std::vector<Collider*> out;
    if (!(radius > 0.0f)) return out;
    btSphereShape sphere(radius);
    // The probe is never added to the world, so it triggers no pair callbacks and has no actor
    // behind it. It only borrows the sphere, which must outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        uint32_t mask = 0;
        bool triggers = true;
        std::vector<Collider*>* out = nullptr;
        // Layers are not tested here, since the children of a compound may differ in theirs;
        // addSingleResult tests the collider it finds.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int bits = o->getUserIndex();
            if (!o->getUserPointer() || (bits & kBitNoShape)) return false;
            return triggers || !(bits & kBitTrigger);
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet may pass the two sides in either order, so the probe is found by address and
            // the index is taken from the other side.
            const bool zeroIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* o = zeroIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            const int index = zeroIsProbe ? index1 : index0;
            const auto* a = static_cast<const Actor*>(o->getUserPointer());
            Collider* c = PhysicsWorld::colliderOf(o, a && a->compound ? index : 0);
            if (!c || !onLayer(*c, mask) || (!triggers && c->isTrigger())) return 0;
            // Bullet calls this for every contact point, and one collider can have several, so
            // those already listed are skipped.
            if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = queriesHitTriggers;
    cb.out = &out;
    bullet_->contactTest(&probe, cb);
    return out;
}

}  // namespace st::detail
