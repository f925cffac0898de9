// The contact side of a step: Bullet's manifolds scanned into collider pairs, diffed against
// the previous step into enter / stay / exit events, and those delivered to behaviours.
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Events.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace st::detail {

namespace {

// Appends the manifold's points to p in the pair's own A/B order. For a compound side, only points
// whose child index equals only0 or only1 are taken; for a plain side the index is ignored.
void addContacts(ContactPair& p, const btPersistentManifold& m, const Collider* colliderOnBody0, int only0, int only1,
                 bool compound0, bool compound1) {
    // The pair orders its colliders by serial, Bullet orders bodies its own way. When they
    // disagree, the points swap and the normal is negated, so that it still runs from B towards A.
    const bool aIsBody0 = p.a == colliderOnBody0;
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& pt = m.getContactPoint(i);
        if (compound0 && pt.m_index0 != only0) continue;
        if (compound1 && pt.m_index1 != only1) continue;
        RawContact rc;
        if (aIsBody0) {
            rc.pointOnA = toVec(pt.getPositionWorldOnA());
            rc.pointOnB = toVec(pt.getPositionWorldOnB());
            rc.normalOnB = toVec(pt.m_normalWorldOnB);
        } else {
            rc.pointOnA = toVec(pt.getPositionWorldOnB());
            rc.pointOnB = toVec(pt.getPositionWorldOnA());
            rc.normalOnB = -toVec(pt.m_normalWorldOnB);
        }
        rc.distance = pt.getDistance();
        p.contacts.push_back(rc);
    }
}

}  // namespace

// Works in two passes: the manifolds first stamp their pairs with steps_, then the stamps decide
// each pair's event. Pairs are touched even when nobody listens, so a behaviour added during a
// contact gets Stay rather than a late Enter.
void PhysicsWorld::collectContacts() {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;  // close but not touching
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const auto* a0 = static_cast<const Actor*>(o0->getUserPointer());
        const auto* a1 = static_cast<const Actor*>(o1->getUserPointer());
        if (!a0 || !a1) continue;
        // One trigger side is enough to make the whole pair a trigger pair, which carries no
        // contact points.
        const bool trigger = ((o0->getUserIndex() | o1->getUserIndex()) & kBitTrigger) != 0;
        if (a0->single && a1->single) {
            ContactPair& p = pairs_.touch(a0->single, a0->singleSerial, a1->single, a1->singleSerial, trigger, steps_);
            // The empty() test keeps a further manifold for the same two colliders from adding its
            // points on top of those already gathered this step.
            if (!trigger && p.contacts.empty() && anyReceiver(p)) addContacts(p, *m, a0->single, 0, 0, false, false);
            continue;
        }
        if (a0->colliders.empty() || a1->colliders.empty()) continue;
        // A compound's points name their child collider; one manifold may hold several pairs.
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // The child index means something only for a compound; a plain actor's collider is
            // looked up with index 0.
            const int i0 = a0->compound ? pt.m_index0 : 0;
            const int i1 = a1->compound ? pt.m_index1 : 0;
            Collider* c0 = colliderOf(o0, i0);
            Collider* c1 = colliderOf(o1, i1);
            if (!c0 || !c1) continue;
            ContactPair& p = pairs_.touch(c0, c0->serial_, c1, c1->serial_, trigger, steps_);
            if (trigger) continue;
            // Gather this pair's points from the manifold once.
            bool first = true;
            // addContacts takes all points of a child pair at once, so only the pair's first point
            // may call it. With child indices 2, 2, 5 on one side, k = 0 gathers both points of
            // child 2, k = 1 finds its match at q = 0 and adds nothing, and k = 2 gathers child 5.
            for (int q = 0; q < k; ++q) {
                const btManifoldPoint& prev = m->getContactPoint(q);
                if ((!a0->compound || prev.m_index0 == i0) && (!a1->compound || prev.m_index1 == i1)) {
                    first = false;
                    break;
                }
            }
            if (first && anyReceiver(p))
                addContacts(p, *m, c0, i0, i1, a0->compound != nullptr, a1->compound != nullptr);
        }
    }

    // The diff: pairs seen now enter or stay; pairs not seen exit, unless both sides sleep
    // (Bullet stops testing such pairs, which does not mean they parted).
    events_.clear();
    eventContacts_.clear();
    // Events refer to their points by offset, which stays valid while eventContacts_ grows: after
    // an event with 3 points, the next one with 2 gets firstContact 3 and contactCount 2. Exit and
    // trigger events keep a count of 0.
    auto addEvent = [&](Event::Type type, const ContactPair& p) {
        Event e;
        e.type = type;
        e.trigger = p.trigger;
        e.a = p.a;
        e.b = p.b;
        e.serialA = p.serialA;
        e.serialB = p.serialB;
        if (!p.trigger && type != Event::Type::Exit) {
            e.firstContact = static_cast<uint32_t>(eventContacts_.size());
            e.contactCount = static_cast<uint32_t>(p.contacts.size());
            eventContacts_.insert(eventContacts_.end(), p.contacts.begin(), p.contacts.end());
        }
        events_.push_back(e);
    };
    auto& all = pairs_.pairs();
    for (const ContactPair& p : all)
        if (p.lastStep == steps_ && anyReceiver(p)) addEvent(p.entered ? Event::Type::Enter : Event::Type::Stay, p);
    // Backwards, because removeAt moves the last pair into the freed place, and that pair has been
    // handled by then.
    for (size_t i = all.size(); i-- > 0;) {
        ContactPair& p = all[i];
        if (p.lastStep == steps_) continue;
        if (asleep(*p.a) && asleep(*p.b)) {
            // Stamping the pair as seen keeps it alive without a manifold, and clearing entered
            // makes it an ongoing contact. The sleep test is repeated on each step in which the
            // scan misses the pair.
            p.lastStep = steps_;
            p.entered = false;
            if (anyReceiver(p)) addEvent(Event::Type::Stay, p);
            continue;
        }
        // The event copies what it needs first; after removeAt, p no longer refers to this pair.
        if (anyReceiver(p)) addEvent(Event::Type::Exit, p);
        pairs_.removeAt(i);
    }
}

// ---------------------------------------------------------------- delivery

bool PhysicsWorld::asleep(const Collider& c) {
    // A collider without an actor or body counts as awake, so its unseen pairs end instead of
    // being held.
    const Actor* a = c.actor_;
    return a && a->bt && !a->bt->isActive();
}

// The serial is compared with the one recorded in the event, so a collider whose serial has
// changed since then no longer matches.
bool PhysicsWorld::live(const Collider& c, uint32_t serial) {
    return c.serial_ == serial && !c.destroyed() && c.isActiveAndEnabled();
}

Vec3 PhysicsWorld::velocityOf(const Collider& c) {
    const Actor* a = c.actor_;
    if (!a || !a->bt) return Vec3(0.0f);
    // The velocity saved for the step's start, since the body's current one already includes the
    // response to the contact.
    if (a->kind == Actor::Kind::Dynamic) return a->stepStartVelocity;
    if (a->kind == Actor::Kind::Static) return Vec3(0.0f);
    return toVec(a->bt->getLinearVelocity());  // kinematic: what Bullet derived from its motion
}

GameObject* PhysicsWorld::moverObjectOf(const Collider& c) {
    return c.actor_ ? c.actor_->moverObject : nullptr;
}

// Recounts the object's behaviours only when its componentsVersion differs from the cached one.
// The cache passed in must belong to this same object, as nothing here checks that.
const ReceiverCache& PhysicsWorld::receivers(const GameObject& o, ReceiverCache& cache) {
    if (cache.componentsVersion == o.componentsVersion()) return cache;
    cache.componentsVersion = o.componentsVersion();
    cache.behaviours = 0;
    cache.only = nullptr;
    for (const auto& c : o.components())
        if (c->isBehaviour()) {
            ++cache.behaviours;
            cache.only = static_cast<Behaviour*>(c.get());
        }
    // The loop leaves the last behaviour found in only; it is kept just when it is the sole one,
    // which is the case deliverTo uses it for.
    if (cache.behaviours != 1) cache.only = nullptr;
    return cache;
}

// Whether any side of the pair has a behaviour its events would go to (no event otherwise).
bool PhysicsWorld::anyReceiver(const ContactPair& p) {
    // Mirrors the routing in deliverSide: a trigger pair counts a side only if that collider is
    // itself a trigger, a solid pair also counts the actor's moverObject. The two must agree, or
    // events would be dropped or gathered for nobody.
    auto side = [&](Collider& c) {
        if (p.trigger) return c.isTrigger_ && receivers(c.gameObject(), c.receivers_).behaviours > 0;
        if (receivers(c.gameObject(), c.receivers_).behaviours > 0) return true;
        Actor* a = c.actor_;
        return a && a->moverObject && a->moverObject != &c.gameObject() &&
               receivers(*a->moverObject, a->moverReceivers).behaviours > 0;
    };
    return side(*p.a) || side(*p.b);
}

template <class F>
void PhysicsWorld::deliverTo(GameObject& o, ReceiverCache& cache, F&& fn) {
    // Most objects carry one behaviour: deliver to it without copying the component list.
    const ReceiverCache& r = receivers(o, cache);
    if (r.behaviours == 0) return;
    if (r.behaviours == 1) {
        Behaviour* only = r.only;
        // Holds a reference so that the behaviour outlives its own callback, even if the callback
        // removes it from the object.
        auto keep = only->shared_from_this();
        world_.deliver(*only, [&] { fn(*only); });
        return;
    }
    world_.deliverToObject(o, fn);
}

// Delivers the event as seen from one collider, with self as the receiver's side. dispatchContacts
// calls it once per side, so callbacks for A run before B's liveness is checked.
void PhysicsWorld::deliverSide(const Event& e, bool sideA) {
    Collider& self = sideA ? *e.a : *e.b;
    Collider& other = sideA ? *e.b : *e.a;
    const uint32_t selfSerial = sideA ? e.serialA : e.serialB;
    const uint32_t otherSerial = sideA ? e.serialB : e.serialA;
    // A lambda rather than a stored result, because callbacks can destroy or disable either
    // collider; it is evaluated again before the mover is told.
    auto bothLive = [&] { return live(self, selfSerial) && live(other, otherSerial) && !world_.frameAborted(); };
    if (!bothLive()) return;

    if (e.trigger) {
        // Trigger events go to each trigger collider's own object.
        if (!self.isTrigger_) return;
        GameObject& o = self.gameObject();
        ReceiverCache& rc = self.receivers_;
        switch (e.type) {
        case Event::Type::Enter: deliverTo(o, rc, [&](Behaviour& b) { b.onTriggerEnter(other); }); break;
        case Event::Type::Stay: deliverTo(o, rc, [&](Behaviour& b) { b.onTriggerStay(other); }); break;
        case Event::Type::Exit: deliverTo(o, rc, [&](Behaviour& b) { b.onTriggerExit(other); }); break;
        }
        return;
    }
    // Solid contacts go to the collider's object and, on a child of a body, to the body's too.
    GameObject* mover = moverObjectOf(self);
    ReceiverCache* moverCache = self.actor_ ? &self.actor_->moverReceivers : nullptr;
    const bool toSelf = receivers(self.gameObject(), self.receivers_).behaviours > 0;
    // The mover must differ from the collider's own object, otherwise one behaviour would receive
    // the same contact twice.
    const bool toMover = mover && moverCache && mover != &self.gameObject() && !mover->destroyed() &&
                         receivers(*mover, *moverCache).behaviours > 0;
    if (!toSelf && !toMover) return;

    Collision c;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = other.attachedRigidbody();
    c.thisCollider = &self;
    // The other side's motion as seen from self: falling at (0, -5, 0) onto a static collider
    // gives (0, 5, 0).
    c.relativeVelocity = velocityOf(other) - velocityOf(self);
    c.contacts.reserve(e.contactCount);
    for (uint32_t i = 0; i < e.contactCount; ++i) {
        const RawContact& rc = eventContacts_[e.firstContact + i];
        ContactPoint cp;
        // Midway between the two surface points: heights 0.98 and 1.00 give 0.99.
        cp.point = (rc.pointOnA + rc.pointOnB) * 0.5f;
        // Stored from B towards A, the normal already points at self on side A; negating it for
        // side B makes it point at self there too.
        cp.normal = sideA ? rc.normalOnB : -rc.normalOnB;
        cp.separation = rc.distance;
        cp.thisCollider = &self;
        cp.otherCollider = &other;
        c.contacts.push_back(cp);
    }
    // Both receivers get the same Collision object, built once above.
    auto send = [&](GameObject& o, ReceiverCache& rc) {
        switch (e.type) {
        case Event::Type::Enter: deliverTo(o, rc, [&](Behaviour& b) { b.onCollisionEnter(c); }); break;
        case Event::Type::Stay: deliverTo(o, rc, [&](Behaviour& b) { b.onCollisionStay(c); }); break;
        case Event::Type::Exit: deliverTo(o, rc, [&](Behaviour& b) { b.onCollisionExit(c); }); break;
        }
    };
    if (toSelf) send(self.gameObject(), self.receivers_);
    // The actor may have been rebuilt by a callback: look the mover up again.
    if (toMover && bothLive() && self.actor_ && self.actor_->moverObject == mover && !mover->destroyed())
        send(*mover, self.actor_->moverReceivers);
}

// Runs the callbacks for the gathered events in order, side A before side B. Requires that events_
// stays unchanged while the loop runs.
void PhysicsWorld::dispatchContacts() {
    if (events_.empty()) return;
    dispatching_ = true;
    for (const Event& e : events_) {
        // Leaves the loop rather than the function, so that the flag and keepAlive_ below are
        // still reset.
        if (world_.frameAborted()) break;
        deliverSide(e, true);
        deliverSide(e, false);
    }
    dispatching_ = false;
    // Released only after the last delivery, since the events hold raw collider pointers.
    keepAlive_.clear();
}

}  // namespace st::detail
