// The character controller's mover: collide-and-slide with Bullet convex sweeps of the upright
// capsule. A move goes up first (a jump's rise), then sideways (sliding along walls, climbing
// walkable slopes, stepping up ledges no higher than stepOffset), then down (landing). The
// capsule keeps skinWidth away from what it meets; it is grounded when the move ended on
// walkable ground or within twice the skin width above it.
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace st::detail {

namespace {

// Nearest blocking hit of a sweep: skips the controller itself and what rides with it, triggers,
// layers the matrix keeps apart, and surfaces the capsule is moving away from (so that an
// overlapping capsule can always leave).
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    int ownerId = 0;
    btVector3 dir;
    bool hit = false;
    btVector3 normal, point;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || !o->getUserPointer()) return false;
        if (o->getUserIndex2() == ownerId) return false;
        if (o->getUserIndex() & (kBitTrigger | kBitNoShape)) return false;
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) &&
               (m_collisionFilterGroup & proxy->m_collisionFilterMask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = true;
        normal = n.length2() > 0 ? n.normalized() : n;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
};

class Mover {
public:
    Mover(btCollisionWorld& world, const btConvexShape& shape, const btCollisionObject* self, int ownerId, int group,
          int mask, const CharacterController& cc)
        : world_(world), shape_(shape), self_(self), ownerId_(ownerId), group_(group), mask_(mask) {
        skin_ = std::max(cc.skinWidth(), 0.001f);
        stepOffset_ = std::max(cc.stepOffset(), 0.0f);
        slopeCos_ = std::cos(glm::radians(std::clamp(cc.slopeLimit(), 0.0f, 90.0f)));
        halfSegment_ = std::max(0.0f, cc.height() * 0.5f - cc.radius());
    }

    SweepHit sweep(const Vec3& from, const Vec3& to) const {
        SweepHit out;
        const Vec3 d = to - from;
        if (glm::dot(d, d) < 1e-12f) return out;
        SweepCallback cb;
        cb.self = self_;
        cb.ownerId = ownerId_;
        cb.dir = toBt(d);
        cb.m_collisionFilterGroup = group_;
        cb.m_collisionFilterMask = mask_;
        const btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
        world_.convexSweepTest(&shape_, a, b, cb, 0.0f);
        if (!cb.hit) return out;
        out.hit = true;
        out.fraction = cb.m_closestHitFraction;
        out.normal = toVec(cb.normal);
        out.point = toVec(cb.point);
        return out;
    }

    bool walkable(const Vec3& n) const { return n.y >= slopeCos_ - 1e-4f; }

    // Whether a ray from `from` to `to` meets walkable ground (what the sweeps would meet).
    bool walkableAlong(const Vec3& from, const Vec3& to) const {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            int ownerId = 0;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || !o->getUserPointer() || o->getUserIndex2() == ownerId) return false;
                if (o->getUserIndex() & (kBitTrigger | kBitNoShape)) return false;
                return (proxy->m_collisionFilterGroup & m_collisionFilterMask) &&
                       (m_collisionFilterGroup & proxy->m_collisionFilterMask);
            }
        } ray(toBt(from), toBt(to));
        ray.self = self_;
        ray.ownerId = ownerId_;
        ray.m_collisionFilterGroup = group_;
        ray.m_collisionFilterMask = mask_;
        world_.rayTest(toBt(from), toBt(to), ray);
        return ray.hasHit() && walkable(glm::abs(toVec(ray.m_hitNormalWorld)));
    }

    // Whether a point the capsule came down on while stepping is the edge of walkable ground (a
    // ledge's top) rather than a steep face: a short ray down just beyond it finds flat ground.
    bool ledgeTop(const Vec3& point, const Vec3& across) const {
        const float l = glm::length(across);
        const Vec3 beyond = point + (l > 1e-6f ? across / l : Vec3(0.0f)) * 0.05f;
        return walkableAlong(beyond + Vec3(0.0f, 0.1f, 0.0f), beyond - Vec3(0.0f, 0.1f, 0.0f));
    }

    void classify(const SweepHit& h, const Vec3& centre, CollisionFlags& flags) const {
        if (walkable(h.normal))
            flags |= CollisionFlags::Below;
        else if (h.normal.y < -1e-3f && h.point.y > centre.y + halfSegment_ * 0.5f)
            flags |= CollisionFlags::Above;
        else
            flags |= CollisionFlags::Sides;
    }

    // Sweeps from pos along disp: the whole way when nothing is met, else up to the first hit
    // less the skin width, which is then classified. Returns the sweep's hit.
    SweepHit advance(Vec3& pos, const Vec3& disp, CollisionFlags& flags) const {
        const float len = glm::length(disp);
        const SweepHit h = sweep(pos, pos + disp);
        if (!h.hit) {
            pos += disp;
            return h;
        }
        pos += disp / len * std::max(0.0f, h.fraction * len - skin_);
        classify(h, pos, flags);
        return h;
    }

    // Sideways: slides along what it meets, climbing walkable slopes; `blocked` tells whether a
    // steep surface (a wall, a ledge's face) stood in the way.
    Vec3 slideSideways(Vec3 pos, Vec3 disp, CollisionFlags& flags, bool& blocked) const {
        const Vec3 wanted = disp;
        for (int iter = 0; iter < 4; ++iter) {
            if (glm::length(disp) < 1e-5f) break;
            const Vec3 before = pos;
            const SweepHit h = advance(pos, disp, flags);
            if (!h.hit) break;
            Vec3 rest = disp - (pos - before);
            if (walkable(h.normal)) {
                rest -= h.normal * glm::dot(rest, h.normal);  // up the slope
            } else {
                blocked = true;
                Vec3 nh(h.normal.x, 0.0f, h.normal.z);
                const float l = glm::length(nh);
                if (l < 1e-4f) break;
                nh /= l;
                rest -= nh * glm::dot(rest, nh);  // along the wall, never up it
                rest.y = 0.0f;
            }
            if (glm::dot(rest, wanted) <= 1e-6f) break;
            disp = rest;
        }
        return pos;
    }

    // Straight up or down; landing on walkable ground stops a fall, steep ground slides it.
    Vec3 slideVertical(Vec3 pos, float dy, CollisionFlags& flags) const {
        Vec3 disp(0.0f, dy, 0.0f);
        const Vec3 wanted = disp;
        for (int iter = 0; iter < 4; ++iter) {
            if (glm::length(disp) < 1e-5f) break;
            const Vec3 before = pos;
            const SweepHit h = advance(pos, disp, flags);
            if (!h.hit) break;
            if (dy < 0.0f && walkable(h.normal)) break;
            if (dy > 0.0f && h.normal.y < 0.0f) break;
            Vec3 rest = disp - (pos - before);
            rest -= h.normal * glm::dot(rest, h.normal);
            if (glm::dot(rest, wanted) <= 1e-6f) break;
            disp = rest;
        }
        return pos;
    }

    Vec3 moveSideways(const Vec3& pos, const Vec3& h, bool mayStep, CollisionFlags& flags) const {
        CollisionFlags slideFlags = CollisionFlags::None;
        bool blocked = false;
        const Vec3 slid = slideSideways(pos, h, slideFlags, blocked);
        if (!blocked || !mayStep || stepOffset_ <= 0.0f) {
            flags |= slideFlags;
            return slid;
        }
        // Step up: rise by stepOffset (less under a ceiling), go across, come down onto walkable ground.
        const SweepHit up = sweep(pos, pos + Vec3(0.0f, stepOffset_, 0.0f));
        const float lift = up.hit ? std::max(0.0f, up.fraction * stepOffset_ - skin_) : stepOffset_;
        if (lift > 1e-3f) {
            CollisionFlags stepFlags = CollisionFlags::None;
            bool blockedHigh = false;
            const Vec3 across = slideSideways(pos + Vec3(0.0f, lift, 0.0f), h, stepFlags, blockedHigh);
            const float downLen = lift + skin_;
            const SweepHit down = sweep(across, across - Vec3(0.0f, downLen, 0.0f));
            const Vec3 hn = glm::normalize(Vec3(h.x, 0.0f, h.z));
            const float progressSlid = glm::dot(slid - pos, hn);
            const float progressStep = glm::dot(across - pos, hn);
            const bool landed = down.hit && (walkable(down.normal) || ledgeTop(down.point, h));
            if (landed && progressStep > progressSlid + 1e-4f) {
                const float drop = std::max(0.0f, down.fraction * downLen - skin_);
                flags |= stepFlags | CollisionFlags::Below;
                return across - Vec3(0.0f, drop, 0.0f);
            }
        }
        flags |= slideFlags;
        return slid;
    }

    // Walkable ground within twice the skin width below.
    bool probeGround(const Vec3& pos) const {
        const float reach = 2.0f * skin_ + 0.01f;
        const SweepHit h = sweep(pos, pos - Vec3(0.0f, reach, 0.0f));
        return h.hit && walkable(h.normal);
    }

    // The same, or the capsule lowered by that much touches walkable ground: a sweep from where
    // the capsule already rests does not always find what it rests on (the giant on a street's
    // 160 m ground box, now and then), a contact test of the overlap does.
    bool standing(const Vec3& pos) const {
        if (probeGround(pos)) return true;
        struct Contacts : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* probe = nullptr;
            const btCollisionObject* self = nullptr;
            int ownerId = 0;
            float slopeCos = 0.7f;
            bool found = false;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || o == probe || !o->getUserPointer() || o->getUserIndex2() == ownerId) return false;
                if (o->getUserIndex() & (kBitTrigger | kBitNoShape)) return false;
                return (proxy->m_collisionFilterGroup & m_collisionFilterMask) &&
                       (m_collisionFilterGroup & proxy->m_collisionFilterMask);
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                // The normal on the other side, pointing at the capsule.
                const btVector3 n = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                if (n.y() >= slopeCos - 1e-4f) found = true;
                return 0;
            }
        } contacts;
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(&shape_));
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos - Vec3(0.0f, 2.0f * skin_ + 0.01f, 0.0f))));
        contacts.probe = &probe;
        contacts.self = self_;
        contacts.ownerId = ownerId_;
        contacts.slopeCos = slopeCos_;
        contacts.m_collisionFilterGroup = group_;
        contacts.m_collisionFilterMask = mask_;
        world_.contactTest(&probe, contacts);
        return contacts.found;
    }

private:
    btCollisionWorld& world_;
    const btConvexShape& shape_;
    const btCollisionObject* self_;
    int ownerId_, group_, mask_;
    float skin_ = 0.08f, stepOffset_ = 0.3f, slopeCos_ = 0.7f, halfSegment_ = 0.5f;
};

Vec3 capsuleCentre(const CharacterController& cc) {
    const Transform& t = cc.transform();
    return t.position() + t.rotation() * cc.center();
}

}  // namespace

bool PhysicsWorld::probeGround(CharacterController& cc, bool orTouching) {
    Actor* a = cc.actor_;
    if (!a || !a->bt || !cc.shape_) return false;
    const Mover mover(*bullet_, static_cast<const btConvexShape&>(*cc.shape_), a->bt.get(), a->ownerId, groupOf(*a),
                      maskOf(*a), cc);
    return orTouching ? mover.standing(capsuleCentre(cc)) : mover.probeGround(capsuleCentre(cc));
}

CollisionFlags PhysicsWorld::moveController(CharacterController& cc, const Vec3& delta, float frameTime) {
    Actor* a = cc.actor_;
    if (!a || !a->bt || !cc.shape_) return CollisionFlags::None;
    const Mover mover(*bullet_, static_cast<const btConvexShape&>(*cc.shape_), a->bt.get(), a->ownerId, groupOf(*a),
                      maskOf(*a), cc);
    const Vec3 start = capsuleCentre(cc);
    CollisionFlags flags = CollisionFlags::None;
    Vec3 pos = start;
    if (glm::length(delta) >= cc.minMoveDistance()) {
        const bool wasGrounded = cc.grounded_;
        if (delta.y > 0.0f) pos = mover.slideVertical(pos, delta.y, flags);
        const Vec3 sideways(delta.x, 0.0f, delta.z);
        if (glm::dot(sideways, sideways) > 1e-12f)
            pos = mover.moveSideways(pos, sideways, wasGrounded || delta.y <= 0.0f, flags);
        if (delta.y < 0.0f) pos = mover.slideVertical(pos, delta.y, flags);
    }
    const bool grounded = any(flags, CollisionFlags::Below) || mover.probeGround(pos);

    Transform& t = cc.transform();
    t.setPosition(t.position() + (pos - start));
    a->seenVersion = t.version();
    a->bt->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
    bullet_->updateSingleAabb(a->bt.get());

    cc.flags_ = flags;
    cc.grounded_ = grounded;
    cc.velocity_ = frameTime > 0.0f ? (pos - start) / frameTime : Vec3(0.0f);
    return flags;
}

}  // namespace st::detail
