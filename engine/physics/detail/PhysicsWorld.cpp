/*
 * Mirrors colliders and rigid bodies into a Bullet world as actors, steps that world and writes
 * the resulting poses back to the transforms. Component hooks mostly just queue work; rebuild()
 * turns the queue into actors and must run before anything reads the Bullet world. A step then
 * copies transforms and pushes in, simulates, copies dynamic poses out and handles contacts. The
 * actor list owns the actors, while colliders, bodies and Bullet's user pointers refer to them by
 * raw pointer, so whatever ends an actor must clear those links. Transform version numbers tell a
 * move made by game code from one made by the simulation.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Events.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace st::detail {

namespace {

// Decides which Bullet objects may pair: the layer matrix (as filter group and mask) and the
// kinds of the two sides (see actorsMeet).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other: if layer A's mask includes B but B's excludes A, the
        // pair is dropped.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int bitsA = a->getUserIndex(), bitsB = b->getUserIndex();
        if (!actorsMeet(bitsA, bitsB, a->getUserIndex2(), b->getUserIndex2())) return false;
        // Solid pairs are settled by now. Only a pair with a trigger goes on to the layers that
        // each side senses, which are read from the actors.
        if (!((bitsA | bitsB) & kBitTrigger)) return true;
        const auto* actorA = static_cast<const Actor*>(a->getUserPointer());
        const auto* actorB = static_cast<const Actor*>(b->getUserPointer());
        return pairHeard(bitsA, bitsB, actorA->layer, actorB->layer, actorA->senses, actorB->senses);
    }
};

// Counts each actor's broadphase pairs with dynamic bodies; a resting solid that gains one turns
// kinematic at once (see restUnmoved). Bullet tells of every pair it adds and removes.
struct PairWatch : btOverlappingPairCallback {
    // Looks at the pair from p's side only, so it is called once for each order. Two dynamic
    // bodies count each other; a static and a dynamic one change only the static one's count.
    static void note(btBroadphaseProxy* p, btBroadphaseProxy* other, int change) {
        auto* a = static_cast<Actor*>(static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer());
        const auto* o = static_cast<const btCollisionObject*>(other->m_clientObject);
        if (!a || !(o->getUserIndex() & kBitDynamic)) return;
        a->dynamicPairs += change;
        // Triggers are left resting because they have no contact response, so a dynamic neighbour
        // needs nothing from their motion state.
        if (change > 0 && a->resting && !(a->bits & kBitTrigger)) {
            a->resting = false;
            a->bt->setCollisionFlags((a->bt->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
        }
    }
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
        note(p0, p1, 1);
        note(p1, p0, 1);
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
        note(p0, p1, -1);
        note(p1, p0, -1);
        return nullptr;
    }
    // Bullet's pair cache removes such pairs one at a time through removeOverlappingPair, so
    // counting here as well would count them twice.
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

// A mirrored object has negative scale; shapes are built from sizes, so -2 is used as 2.
Vec3 absScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// An exact test: however small, a pending push or a shape offset still counts as non-zero.
bool isZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    // Bullet's pools of contact manifolds and pair algorithms are made whole at the start and
    // written through (4,096 of each by default: 4.2 MB). The busiest level keeps under 500
    // pairs in touch at once; past the pool, Bullet takes them from the heap one by one.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    // Bullet keeps plain pointers to these parts, so each is made before the one that takes it:
    // configuration, dispatcher, broadphase and solver, then the world.
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    bullet_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
    bullet_->setGravity(btVector3(0, -9.81f, 0));
    // Static objects keep their bounds until we move them (and update them then).
    bullet_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>();
    // The pair cache does not own the filter or the watch, so the world object holds both for as
    // long as pairs can change.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    pairWatch_ = std::make_unique<PairWatch>();
    // Bullet offers this hook for ghost objects, but calls it for every pair added or removed,
    // which is what the dynamic pair counts need.
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(pairWatch_.get());
}

// Colliders and bodies may outlive this world, so their links back to it are cleared here.
PhysicsWorld::~PhysicsWorld() {
    for (auto& a : actors_) {
        // Taking an object out of Bullet ends its pairs, and PairWatch then writes to the actors
        // on both sides. All actors must therefore still exist while this loop runs.
        removeFromBullet(*a);
        for (Collider* c : a->colliders) {
            c->actor_ = nullptr;
            c->serial_ = 0;
        }
        if (a->body) a->body->actor_ = nullptr;
    }
    actors_.clear();
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
}

// ---------------------------------------------------------------- component hooks

void PhysicsWorld::queue(Collider& c) {
    // The flag keeps a component in the queue at most once, however many changes it sees before
    // the next rebuild. rebuild() clears it.
    if (c.queued_) return;
    c.queued_ = true;
    // A weak pointer, because the component may be destroyed before the queue is worked through;
    // rebuild() skips it then.
    queue_.push_back(c.weak_from_this());
}

// Queues the colliders of the object and of all its descendants, whose owner is found by walking
// up the hierarchy and may have changed.
void PhysicsWorld::queueSubtree(GameObject& root) {
    for (Collider* c : root.getComponents<Collider>()) queue(*c);
    for (Transform* t : root.transform().children()) queueSubtree(t->gameObject());
}

void PhysicsWorld::colliderEnabled(Collider& c) {
    queue(c);
    if (dynamic_cast<CharacterController*>(&c)) {
        // Colliders around a controller ride with it; a body beside it stops simulating.
        queueSubtree(c.gameObject());
        // This destroys the body's own actor, saving its velocity in the component. The rebuild
        // then sees the enabled controller and makes no new one.
        for (RigidBody* b : c.gameObject().getComponents<RigidBody>()) bodyNeedsRebuild(*b);
    }
}

// The collider is detached before its shape is released, because the Bullet object points at that
// shape and must be out of the world first.
void PhysicsWorld::colliderLeaves(Collider& c) {
    detach(c);
    // Serial 0 marks a collider that is not in the world. Should it return, attach() gives it a
    // new serial, so it cannot be confused with the pairs dropped here.
    if (c.serial_ != 0) {
        pairs_.removeCollider(c.serial_);
        c.serial_ = 0;
    }
    c.shape_.reset();
    if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
        // Riders keep a pointer to the controller they follow, and it must not be left dangling
        // until they are rebuilt.
        for (auto& a : actors_)
            if (a->controller == cc) a->controller = nullptr;
    }
    // If only the component goes, the colliders below look for another owner and the body beside
    // it may simulate again. For a destroyed object there is nothing to re-home.
    if (dynamic_cast<CharacterController*>(&c) && !c.gameObject().destroyed()) {
        queueSubtree(c.gameObject());
        for (RigidBody* b : c.gameObject().getComponents<RigidBody>()) bodyNeedsRebuild(*b);
    }
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.serial_ == 0) return;  // not in the world: read when it joins
    // The collider keeps its serial, so unlike colliderLeaves this does not drop its recorded
    // pairs. It is out of the simulation until the next rebuild.
    detach(c);
    queue(c);
}

void PhysicsWorld::bodyNeedsRebuild(RigidBody& b) {
    // Destroying the actor stores a dynamic body's velocity in the component and queues its
    // colliders, so the new actor goes on with the same motion.
    if (b.actor_) destroyActor(b.actor_);
    if (!b.queued_) {
        b.queued_ = true;
        queue_.push_back(b.weak_from_this());
    }
}

void PhysicsWorld::bodyEnabled(RigidBody& b) {
    bodyNeedsRebuild(b);
    // Colliders on or below the object may have been static or have belonged to a body higher up;
    // once queued, they find this body as their nearest owner.
    queueSubtree(b.gameObject());
}

void PhysicsWorld::bodyLeaves(RigidBody& b) {
    if (b.actor_) destroyActor(b.actor_);
    // Riders and a controller beside it no longer belong to it (they are re-homed at the next rebuild).
    for (auto& a : actors_)
        if (a->body == &b) a->body = nullptr;
    // Its colliders become static or join another body above.
    if (!b.gameObject().destroyed()) queueSubtree(b.gameObject());
}

// With no actor yet there is nothing to update: buildBodyShape applies the settings when it makes
// one.
void PhysicsWorld::bodyChanged(RigidBody& b) {
    if (b.actor_) applyBodySettings(*b.actor_);
}

void PhysicsWorld::keepAliveDuringDispatch(Component& c) {
    // While contacts are being dispatched, a shared pointer keeps the component's memory valid for
    // the code still using it. Outside dispatch nothing is held.
    if (dispatching_) keepAlive_.push_back(c.shared_from_this());
}

// ---------------------------------------------------------------- building actors

PhysicsWorld::Owner PhysicsWorld::ownerOf(Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        Owner owner;
        for (const auto& comp : o.components()) {
            if (comp->destroyed() || !comp->isActiveAndEnabled()) continue;
            if (!owner.controller) owner.controller = dynamic_cast<CharacterController*>(comp.get());
            if (!owner.body) owner.body = dynamic_cast<RigidBody*>(comp.get());
        }
        if (owner.controller || owner.body) {
            owner.moverObject = &o;
            return owner;
        }
    }
    // Nothing above moves the collider, so attach() makes it static.
    return {};
}

// Gives each mover object one number, kept across rebuilds. Its body, controller and riders share
// it, and it reaches the pair filter as user index 2.
int PhysicsWorld::ownerIdOf(const GameObject& mover) {
    auto [it, added] = moverIds_.try_emplace(&mover, 0);
    if (added) it->second = nextOwnerId_++;
    return it->second;
}

Actor& PhysicsWorld::newActor(Actor::Kind kind, GameObject& object) {
    // Each actor has its own allocation, so its address stays valid while the list grows; Bullet,
    // colliders and bodies all point to it.
    auto a = std::make_unique<Actor>();
    a->kind = kind;
    a->object = &object;
    a->layer = object.layer();
    // A fresh number that belongs to no mover. The callers that build an actor for a mover replace
    // it with the shared one.
    a->ownerId = nextOwnerId_++;
    actors_.push_back(std::move(a));
    return *actors_.back();
}

// Takes the actor out of Bullet, saves its motion, unlinks its components and frees it. The
// pointer and any reference to the actor are dead afterwards.
void PhysicsWorld::destroyActor(Actor* a) {
    removeFromBullet(*a);
    // Riders and controllers may name a body without being its actor. Only the body's own actor
    // may save its velocity and clear its link.
    if (a->body && a->body->actor_ == a) {
        if (a->bt && a->kind == Actor::Kind::Dynamic) {
            a->body->velocity_ = toVec(a->bt->getLinearVelocity());
            a->body->angularVelocity_ = toVec(a->bt->getAngularVelocity());
        }
        a->body->actor_ = nullptr;
    }
    for (Collider* c : a->colliders) {
        if (c->actor_ == a) c->actor_ = nullptr;
        // Colliders of a body that goes away look for a new home.
        if (a->kind == Actor::Kind::Dynamic || a->kind == Actor::Kind::Kinematic) queue(*c);
    }
    auto it = std::find_if(actors_.begin(), actors_.end(), [&](const auto& p) { return p.get() == a; });
    if (it != actors_.end()) {
        // Swapping with the last entry avoids moving the rest but changes the order, so a loop
        // over the list must not call this while it goes on.
        std::swap(*it, actors_.back());
        actors_.pop_back();
    }
}

// Returns the body's actor, making one if needed. A new actor is only marked dirty and enters
// Bullet in the second half of rebuild(), so many colliders can join it at the cost of one shape
// build.
Actor* PhysicsWorld::bodyActor(RigidBody& b) {
    if (b.actor_) return b.actor_;
    Actor& a = newActor(b.isKinematic_ ? Actor::Kind::Kinematic : Actor::Kind::Dynamic, b.gameObject());
    a.body = &b;
    a.moverObject = &b.gameObject();
    a.ownerId = ownerIdOf(b.gameObject());
    a.shapeDirty = true;
    shapesDirty_ = true;
    b.actor_ = &a;
    return &a;
}

void PhysicsWorld::detach(Collider& c) {
    Actor* a = c.actor_;
    if (!a) return;
    c.actor_ = nullptr;
    auto& v = a->colliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    // A body's actor outlives its colliders, as the body may have others or go on with none. Every
    // other actor stands for a single collider and is destroyed with it.
    if (a->body && a->body->actor_ == a && a->kind != Actor::Kind::Rider && a->kind != Actor::Kind::Controller) {
        // A body losing a collider: its compound is rebuilt before the next step.
        removeFromBullet(*a);
        a->shapeDirty = true;
        shapesDirty_ = true;
        return;
    }
    destroyActor(a);
}

// Builds the shape at the current scale and then picks the kind of actor: controller first, then
// rider, then part of a body, else static. The collider must be detached already, or its former
// actor would keep pointing at it.
void PhysicsWorld::attach(Collider& c) {
    // A collider that is rebuilt keeps the serial it has; only one that joins anew gets the next
    // number.
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    c.seenVersion_ = c.transform().version();
    const Vec3 scale = absScale(c.transform());
    c.shape_.reset();
    c.shape_ = c.createShape(scale);
    // Without a shape the collider has a serial but no actor, so Bullet and the queries do not see
    // it.
    if (!c.shape_) return;

    const Owner owner = ownerOf(c);
    auto* self = dynamic_cast<CharacterController*>(&c);
    if (self) {
        Actor& a = newActor(Actor::Kind::Controller, c.gameObject());
        a.controller = self;
        a.moverObject = &c.gameObject();
        // A controller takes up only a body on its own object. One on a parent is ignored here,
        // since driveController moves the controller's own transform.
        a.body = owner.moverObject == &c.gameObject() ? owner.body : nullptr;
        a.ownerId = ownerIdOf(c.gameObject());
        if (a.body && a.body->actor_) destroyActor(a.body->actor_);  // the controller moves it now
        a.colliders.push_back(&c);
        c.actor_ = &a;
        c.childIndex_ = 0;
        addToBullet(a);
        // The ground test has to wait until the whole queue is in Bullet, as the floor may be
        // attached after the controller.
        newControllers_.push_back(self->weak_from_this());
        return;
    }
    // A trigger under a body gets an object of its own, because Bullet's no-contact flag holds for
    // a whole object and would make the body's solid colliders passable. Everything that belongs
    // to a controller rides as well.
    if (owner.controller || (owner.body && c.isTrigger())) {
        Actor& a = newActor(Actor::Kind::Rider, c.gameObject());
        a.moverObject = owner.moverObject;
        a.body = owner.body;
        a.controller = owner.controller;
        a.ownerId = ownerIdOf(*owner.moverObject);
        a.colliders.push_back(&c);
        c.actor_ = &a;
        c.childIndex_ = 0;
        addToBullet(a);
        return;
    }
    if (owner.body) {
        Actor* a = bodyActor(*owner.body);
        // The old shape no longer matches the list of colliders, so the body stays out of Bullet
        // until rebuild() has made the new one.
        removeFromBullet(*a);
        a->colliders.push_back(&c);
        a->shapeDirty = true;
        shapesDirty_ = true;
        c.actor_ = a;
        return;
    }
    Actor& a = newActor(Actor::Kind::Static, c.gameObject());
    a.colliders.push_back(&c);
    c.actor_ = &a;
    c.childIndex_ = 0;
    addToBullet(a);
}

// Works in two passes: queued components become actors or join one, then each body whose colliders
// changed gets its shape built once. With nothing queued or dirty it costs almost nothing, so the
// queries call it too.
void PhysicsWorld::rebuild() {
    if (!queue_.empty()) {
        // Bodies first, so that their colliders find them.
        std::vector<std::weak_ptr<Component>> work;
        // Attaching can queue more work, for example when a controller takes over a body and that
        // body's colliders need a new home, so this runs until the queue stays empty.
        while (!queue_.empty()) {
            // The batch is moved out first, so that components queued meanwhile go to queue_ and
            // do not disturb the loop over work.
            work.swap(queue_);
            std::stable_partition(work.begin(), work.end(), [](const std::weak_ptr<Component>& w) {
                auto sp = w.lock();
                return sp && dynamic_cast<RigidBody*>(sp.get());
            });
            for (auto& w : work) {
                auto sp = w.lock();
                if (!sp) continue;
                if (auto* b = dynamic_cast<RigidBody*>(sp.get())) {
                    // Cleared before the checks below, so that a component skipped now can be
                    // queued again when it is enabled.
                    b->queued_ = false;
                    if (!b->isActiveAndEnabled() || b->destroyed()) continue;
                    auto* cc = b->gameObject().getComponent<CharacterController>();
                    if (cc && cc->isActiveAndEnabled()) {
                        if (cc->actor_) cc->actor_->body = b;  // the controller spends its pushes
                        continue;
                    }
                    bodyActor(*b);
                } else if (auto* c = dynamic_cast<Collider*>(sp.get())) {
                    c->queued_ = false;
                    if (!c->isActiveAndEnabled() || c->destroyed()) continue;
                    // A collider queued because its owner changed may still be in its old actor.
                    // For one that has none this does nothing.
                    detach(*c);
                    attach(*c);
                }
            }
            work.clear();
        }
    }
    if (shapesDirty_) {
        shapesDirty_ = false;
        for (size_t i = 0; i < actors_.size(); ++i) {
            Actor& a = *actors_[i];
            if (!a.shapeDirty) continue;
            buildBodyShape(a);
            addToBullet(a);
        }
    }
    // A controller that has just joined knows at once whether it stands on the ground, before
    // its first move or physics step.
    for (auto& w : newControllers_)
        if (auto sp = w.lock())
            if (auto* cc = static_cast<CharacterController*>(sp.get()); cc->actor_) cc->grounded_ = probeGround(*cc);
    newControllers_.clear();
}

// For body actors only, as it reads the mass from a.body. It leaves the actor out of Bullet;
// rebuild() adds it again right after.
void PhysicsWorld::buildBodyShape(Actor& a) {
    a.shapeDirty = false;
    removeFromBullet(a);
    if (a.body) a.body->actor_ = &a;
    // Keep the motion across the rebuild.
    if (a.bt && a.kind == Actor::Kind::Dynamic && a.body) {
        a.body->velocity_ = toVec(a.bt->getLinearVelocity());
        a.body->angularVelocity_ = toVec(a.bt->getAngularVelocity());
    }
    // The rigid body goes before the compound and the placeholder, because it points at one of
    // them.
    a.bt.reset();
    a.compound.reset();
    a.placeholder.reset();

    btCollisionShape* shape = nullptr;
    const Transform& bodyT = a.object->transform();
    // A lone collider on the body's own object, with no offset, has the same pose as the body, so
    // its shape serves directly. An offset, a child object or a second collider needs a compound
    // to hold the relative pose.
    const bool direct = a.colliders.size() == 1 && &a.colliders[0]->gameObject() == a.object &&
                        isZero(a.colliders[0]->shapeOffset(absScale(bodyT)));
    if (direct) {
        shape = a.colliders[0]->shape_.get();
        a.colliders[0]->childIndex_ = 0;
    } else if (a.colliders.empty()) {
        // Bullet needs a shape even for a body without colliders. This small sphere gives it an
        // inertia, and kBitNoShape later hides it from the queries.
        a.placeholder = std::make_unique<btSphereShape>(0.1f);
        shape = a.placeholder.get();
    } else {
        // The flag asks Bullet for a bounding tree over the children, which is used only from five
        // colliders up.
        a.compound = std::make_unique<btCompoundShape>(a.colliders.size() > 4);
        for (size_t i = 0; i < a.colliders.size(); ++i) {
            // The child index must equal the position in a.colliders: colliderOf() looks hits up
            // by it and updateChildPoses() moves children by it. The real poses are set after the
            // loop.
            a.colliders[i]->childIndex_ = static_cast<int>(i);
            a.compound->addChildShape(btTransform::getIdentity(), a.colliders[i]->shape_.get());
        }
        shape = a.compound.get();
        updateChildPoses(a, true);
    }

    const bool kinematic = a.kind == Actor::Kind::Kinematic;
    // To Bullet, mass 0 means a body that forces cannot move. That is right for a kinematic one,
    // while a dynamic body is held above zero.
    const float mass = kinematic ? 0.0f : std::max(a.body->mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    // Bullet has one friction and one restitution for each object, so the first collider's values
    // stand for the whole body.
    if (!a.colliders.empty()) {
        info.m_friction = a.colliders[0]->friction_;
        info.m_restitution = a.colliders[0]->bounciness_;
    }
    a.bt = std::make_unique<btRigidBody>(info);
    a.bt->setWorldTransform(toBt(bodyT.position(), bodyT.rotation()));
    // Bullet compares this pose with the world pose to find how a kinematic object moved. Making
    // them equal keeps the new body from seeming to have jumped from the origin.
    a.bt->setInterpolationWorldTransform(a.bt->getWorldTransform());
    a.seenVersion = bodyT.version();
    if (!kinematic) {
        a.bt->setLinearVelocity(toBt(a.body->velocity_));
        a.bt->setAngularVelocity(toBt(a.body->angularVelocity_));
        // Fast small bodies (bullets, discs) sweep instead of tunnelling.
        btVector3 mn, mx;
        // The smallest extent of the bounds sets the sweep. At 0.2, a body that moves more than
        // 0.1 in a step is swept with a sphere of radius 0.08. The floor of 0.01 keeps both values
        // above zero for flat shapes.
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = mx - mn;
        const float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
        a.bt->setCcdMotionThreshold(smallest * 0.5f);
        a.bt->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    applyBodySettings(a);
}

// Copies the component's settings to an actor that is already built. Without one it does nothing,
// as the values are read when the shape is built.
void PhysicsWorld::applyBodySettings(Actor& a) {
    if (!a.bt || !a.body) return;
    RigidBody& b = *a.body;
    if (a.kind == Actor::Kind::Dynamic) {
        const float dt = world_.clock().fixedDeltaTime;
        // Our drag shrinks the velocity by drag × step each step; Bullet's damping d scales it
        // by (1 - d)^step.
        auto damping = [dt](float perSecond) {
            // With drag 2 and a step of 0.02, keep is 0.96 and the damping is 1 - 0.96^50, about
            // 0.87. Over one step Bullet then scales by 0.13^0.02, which is 0.96 again. The clamp
            // keeps a large drag from reversing the motion.
            const float keep = std::clamp(1.0f - perSecond * dt, 0.0f, 1.0f);
            return 1.0f - std::pow(keep, 1.0f / dt);
        };
        a.bt->setDamping(damping(b.drag_), damping(b.angularDrag_));
        a.bt->setLinearFactor(btVector3(b.freezePositionX_ ? 0 : 1, b.freezePositionY_ ? 0 : 1, b.freezePositionZ_ ? 0 : 1));
        a.bt->setAngularFactor(btVector3(b.freezeRotationX_ ? 0 : 1, b.freezeRotationY_ ? 0 : 1, b.freezeRotationZ_ ? 0 : 1));
        btVector3 inertia(0, 0, 0);
        const float mass = std::max(b.mass_, 1e-4f);
        // The inertia depends on both mass and shape, so it is worked out again whenever the mass
        // may have changed.
        a.bt->getCollisionShape()->calculateLocalInertia(mass, inertia);
        a.bt->setMassProps(mass, inertia);
        a.bt->updateInertiaTensor();
        if (b.useGravity_) {
            a.bt->setFlags(a.bt->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            a.bt->setGravity(bullet_->getGravity());
        } else {
            // The flag is needed besides the zero gravity: without it Bullet would give the body
            // the world's gravity when it is next added to the world.
            a.bt->setFlags(a.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            a.bt->setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would not react to its new settings, such as gravity switched on, until
        // something touched it.
        a.bt->activate(true);
    }
    // Dynamic and kinematic bodies are built differently, so a switch needs a new actor. This has
    // to stay the last statement, since it can destroy the actor that was passed in.
    if ((a.kind == Actor::Kind::Kinematic) != b.isKinematic_) bodyNeedsRebuild(b);
}

// Sets each child's pose relative to the body. Unless forced, it skips children whose transform
// version has not changed, and does nothing for a body that uses a shape directly.
void PhysicsWorld::updateChildPoses(Actor& a, bool force) {
    if (!a.compound) return;
    const Transform& bodyT = a.object->transform();
    const Quat invRot = glm::inverse(bodyT.rotation());
    const Vec3 bodyPos = bodyT.position();
    bool changed = false;
    for (Collider* c : a.colliders) {
        const Transform& t = c->transform();
        if (!force && c->seenVersion_ == t.version()) continue;
        c->seenVersion_ = t.version();
        const Quat rot = t.rotation();
        const Vec3 pos = t.position() + rot * c->shapeOffset(absScale(t));
        // For a body at (10,0,0) without rotation, a child at (10,2,0) gets the local position
        // (0,2,0). The last argument puts off the bounds, which are recomputed once after the
        // loop.
        a.compound->updateChildTransform(c->childIndex_, toBt(invRot * (pos - bodyPos), invRot * rot), false);
        changed = true;
    }
    if (changed) a.compound->recalculateLocalAabb();
}

// Moves the Bullet object of a single-collider actor to its transform plus the shape's offset. The
// interpolation pose is left alone, so Bullet can still see the distance moved.
void PhysicsWorld::placeSingle(Actor& a) {
    if (!a.bt || a.colliders.empty()) return;
    const Collider& c = *a.colliders[0];
    const Transform& t = c.transform();
    const Quat rot = t.rotation();
    if (a.kind == Actor::Kind::Controller) {
        // A controller's capsule stays upright whatever the object's rotation.
        a.bt->setWorldTransform(toBt(t.position() + rot * c.shapeOffset(absScale(t)), kIdentity));
        // Bullet is set not to refresh the bounds of static objects by itself, and an object
        // outside its world has no broadphase entry to update.
        if (a.inBulletWorld) bullet_->updateSingleAabb(a.bt.get());
        return;
    }
    const Vec3 pos = t.position() + rot * c.shapeOffset(absScale(t));
    a.bt->setWorldTransform(toBt(pos, rot));
    if (a.inBulletWorld) bullet_->updateSingleAabb(a.bt.get());
}

// One bit per layer: layer 3 gives 8. The shift is done unsigned because layer 31 lands on the
// sign bit.
int PhysicsWorld::groupOf(const Actor& a) const { return static_cast<int>(1u << (a.layer & 31)); }

int PhysicsWorld::maskOf(const Actor& a) const {
    return static_cast<int>(world_.layers().collisionMask(a.layer));
}

// Puts an actor into Bullet, or takes it out and puts it back. Bullet fixes the group and mask on
// adding, so a change of layer or kind has to come through here.
void PhysicsWorld::addToBullet(Actor& a) {
    if (a.inBulletWorld) removeFromBullet(a);
    if (!a.bt) {
        // A single collider: static, moved by code, riding along or a controller's capsule.
        if (a.colliders.empty() || !a.colliders[0]->shape_) return;
        Collider& c = *a.colliders[0];
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape_.get());
        info.m_friction = c.friction_;
        info.m_restitution = c.bounciness_;
        a.bt = std::make_unique<btRigidBody>(info);
        placeSingle(a);
        a.bt->setInterpolationWorldTransform(a.bt->getWorldTransform());
        a.seenVersion = a.object->transform().version();
    }
    int bits = 0;
    // The motion flags are cleared and set anew from the kind, since the actor may have changed
    // kind or been resting. Dynamic is what remains when none is set.
    int flags = a.bt->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    switch (a.kind) {
    case Actor::Kind::Static:
        bits = kBitStatic;
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        break;
    case Actor::Kind::Kinematic:
        // A collider without a body that code has moved is kinematic but not marked as a mover; a
        // kinematic body is.
        bits = kBitKinematic | (a.body ? kBitMover : 0);
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        break;
    case Actor::Kind::Dynamic: bits = kBitDynamic | kBitMover; break;
    case Actor::Kind::Rider:
        bits = kBitKinematic | kBitMover;
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        break;
    case Actor::Kind::Controller:
        bits = kBitKinematic | kBitController | kBitMover;
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        break;
    }
    // True for actors that stand for one collider. A body's actor never gets the trigger bit, as
    // triggers below a body have rider actors of their own.
    const bool single = a.kind != Actor::Kind::Dynamic && !(a.kind == Actor::Kind::Kinematic && a.body);
    if (single && !a.colliders.empty() && a.colliders[0]->isTrigger_) {
        bits |= kBitTrigger;
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (a.placeholder) bits |= kBitNoShape;
    // By default every layer is heard. If a trigger gives a list, only the layers named count: 2
    // and 5 make 4 + 32 = 36. Unknown names are skipped, and an empty list hears none.
    a.senses = ~0u;
    if ((bits & kBitTrigger) && a.colliders[0]->senses_.given) {
        a.senses = 0;
        for (const std::string& name : a.colliders[0]->senses_.names)
            if (const int layer = world_.layers().layer(name); layer >= 0) a.senses |= 1u << layer;
    }
    // The flags above are those of an object that is not resting, so the mark must agree;
    // restUnmoved may rest it again before the step.
    a.resting = false;
    a.bits = bits;
    a.bt->setCollisionFlags(flags);
    // These must be set before the object is added: Bullet may look for pairs while adding, and
    // the pair filter and PairWatch read the actor, its bits and its layer through them.
    a.bt->setUserPointer(&a);
    a.bt->setUserIndex(bits);
    a.bt->setUserIndex2(a.ownerId);
    a.layer = a.object->layer();
    // Empty for compounds, where the collider behind a contact depends on the child index.
    a.single = a.compound || a.colliders.empty() ? nullptr : a.colliders[0];
    a.singleSerial = a.single ? a.single->serial_ : 0;
    bullet_->addRigidBody(a.bt.get(), groupOf(a), maskOf(a));
    // Kinds that code moves must stay awake, or Bullet could put them to sleep between two moves
    // and miss the second.
    if (a.kind != Actor::Kind::Static && a.kind != Actor::Kind::Dynamic)
        a.bt->forceActivationState(DISABLE_DEACTIVATION);
    else if (a.kind == Actor::Kind::Static)
        a.bt->forceActivationState(ISLAND_SLEEPING);  // static things sleep; moving ones wake the pair
    bullet_->updateSingleAabb(a.bt.get());
    a.inBulletWorld = true;
    if (a.kind != Actor::Kind::Dynamic) {
        // Sleeping bodies it appears around must notice it (enabling inside an overlap enters).
        btVector3 mn, mx;
        a.bt->getAabb(mn, mx);
        wakeBodiesIn(toVec(mn), toVec(mx));
    }
}

// Can be called in any state, as it does nothing for an actor that is already out. The Bullet
// object is kept, so its velocity can still be read or the object added again.
void PhysicsWorld::removeFromBullet(Actor& a) {
    if (!a.inBulletWorld || !a.bt) return;
    bullet_->removeRigidBody(a.bt.get());
    a.inBulletWorld = false;
}

// Marks the current transforms as already known. Without this, the next syncBeforeStep would take
// the simulation's own movement for a move by code and place the body again.
void PhysicsWorld::recordVersions(Actor& a) {
    a.seenVersion = a.object->transform().version();
    if (a.compound)
        for (Collider* c : a.colliders) c->seenVersion_ = c->transform().version();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::step(float dt) {
    rebuild();
    syncBeforeStep(dt);
    restUnmoved();
    // With 0 substeps Bullet makes one step of exactly dt, without collecting leftover time or
    // interpolating, so the caller decides the step length.
    bullet_->stepSimulation(dt, 0, dt);
    ++steps_;
    syncAfterStep();
    collectContacts();
    dispatchContacts();
}

// Spends what game code has asked of a dynamic body since the last step, clearing each request so
// that it acts once. The actor must have both a body and a Bullet object.
void PhysicsWorld::applyPushes(Actor& a, float dt) {
    RigidBody& b = *a.body;
    btRigidBody& bt = *a.bt;
    (void)dt;
    if (b.hasMoveTarget_ || b.hasRotateTarget_) {
        btTransform t = bt.getWorldTransform();
        if (b.hasMoveTarget_) t.setOrigin(toBt(b.moveTarget_));
        if (b.hasRotateTarget_) t.setRotation(toBt(b.rotateTarget_));
        bt.setWorldTransform(t);
        // Both poses are set so that the body jumps to its target without seeming to have
        // travelled there.
        bt.setInterpolationWorldTransform(t);
        bullet_->updateSingleAabb(&bt);
        b.hasMoveTarget_ = b.hasRotateTarget_ = false;
        bt.activate(true);
    }
    if (!isZero(b.pendingImpulse_) || !isZero(b.pendingVelocityChange_)) {
        bt.activate(true);
        // An impulse is divided by the mass and a velocity change is not: on a mass of 2, an
        // impulse of 6 adds 3 to the velocity. The linear factor keeps frozen axes still; Bullet
        // applies it to the impulse itself.
        bt.applyCentralImpulse(toBt(b.pendingImpulse_));
        bt.setLinearVelocity(bt.getLinearVelocity() + toBt(b.pendingVelocityChange_) * bt.getLinearFactor());
        b.pendingImpulse_ = b.pendingVelocityChange_ = Vec3(0.0f);
    }
    if (!isZero(b.pendingAngularImpulse_) || !isZero(b.pendingAngularVelocityChange_)) {
        bt.activate(true);
        bt.applyTorqueImpulse(toBt(b.pendingAngularImpulse_));
        bt.setAngularVelocity(bt.getAngularVelocity() + toBt(b.pendingAngularVelocityChange_) * bt.getAngularFactor());
        b.pendingAngularImpulse_ = b.pendingAngularVelocityChange_ = Vec3(0.0f);
    }
    // Handled last so that a request to sleep wins over the waking done by the pushes above.
    if (b.sleepRequest_ > 0) bt.forceActivationState(ISLAND_SLEEPING);
    if (b.sleepRequest_ < 0) bt.activate(true);
    b.sleepRequest_ = 0;
}

// Brings each Bullet object in line with its transform, comparing version numbers so that unmoved
// objects cost little. What a move means depends on the kind of actor.
void PhysicsWorld::syncBeforeStep(float dt) {
    for (size_t i = 0; i < actors_.size(); ++i) {
        Actor& a = *actors_[i];
        if (!a.bt || !a.inBulletWorld) continue;
        GameObject& o = *a.object;
        if (o.layer() != a.layer) addToBullet(a);  // re-filtered on its new layer
        Transform& t = o.transform();
        switch (a.kind) {
        case Actor::Kind::Static:
            if (t.version() != a.seenVersion) {
                // Moved by code: from now on it is kinematic, so it meets static triggers and
                // carries bodies along.
                a.kind = Actor::Kind::Kinematic;
                addToBullet(a);
                // Placed after it was added again, with the interpolation pose still at the old
                // spot. Bullet thus sees the move and can give the object a velocity.
                placeSingle(a);
                a.seenVersion = t.version();
            }
            break;
        case Actor::Kind::Kinematic:
            if (a.body) {
                RigidBody& b = *a.body;
                // Targets are written to the transform first, so that the version check below
                // notices them and moves the Bullet object in this same step.
                if (b.hasMoveTarget_) t.setPosition(b.moveTarget_);
                if (b.hasRotateTarget_) t.setRotation(b.rotateTarget_);
                b.hasMoveTarget_ = b.hasRotateTarget_ = false;
                // Forces do not act on a kinematic body. Pushes are dropped, or they would all act
                // at once if it became dynamic later.
                b.pendingImpulse_ = b.pendingVelocityChange_ = Vec3(0.0f);
                b.pendingAngularImpulse_ = b.pendingAngularVelocityChange_ = Vec3(0.0f);
                if (t.version() != a.seenVersion) {
                    a.bt->setWorldTransform(toBt(t.position(), t.rotation()));
                    updateChildPoses(a, false);
                    bullet_->updateSingleAabb(a.bt.get());
                    a.seenVersion = t.version();
                }
            } else if (t.version() != a.seenVersion) {
                placeSingle(a);
                a.seenVersion = t.version();
            }
            break;
        case Actor::Kind::Rider:
            if (t.version() != a.seenVersion) {
                placeSingle(a);
                a.seenVersion = t.version();
            }
            break;
        case Actor::Kind::Dynamic:
            if (t.version() != a.seenVersion) {
                // Placed by code: the body jumps there, keeping its velocity.
                const btTransform pose = toBt(t.position(), t.rotation());
                a.bt->setWorldTransform(pose);
                a.bt->setInterpolationWorldTransform(pose);
                a.bt->activate(true);
                updateChildPoses(a, false);
                bullet_->updateSingleAabb(a.bt.get());
                a.seenVersion = t.version();
            } else if (a.compound) {
                // Children may have been moved relative to a body that itself stood still.
                updateChildPoses(a, false);
            }
            applyPushes(a, dt);
            // Read after the pushes, so that the starting velocity includes them and the active
            // mark reflects any waking or sleep request.
            a.stepStartVelocity = toVec(a.bt->getLinearVelocity());
            a.activeAtStart = a.bt->isActive();
            break;
        case Actor::Kind::Controller:
            if (t.version() != a.seenVersion) {
                placeSingle(a);
                a.seenVersion = t.version();
                // Moved by code: its ground test follows the new pose.
                if (a.controller) a.controller->grounded_ = probeGround(*a.controller);
            }
            driveController(a, dt);
            break;
        }
    }
}

// A kinematic actor (a rider, a collider moved by code, a controller's capsule) whose pose is
// where it was at the last step is a static object to Bullet for this one, so that Bullet does
// not derive a velocity from its motion (it would find none); we set what it would have found.
// Everything else about it stays as it was: awake, tested against what it overlaps, its bounds
// kept by Bullet. A solid one rests only while no dynamic body is paired with it: an awake
// kinematic solid wakes the bodies it has contacts with and takes part in their solve, a static
// one does neither. A new pair with a dynamic body turns it kinematic at once (PairWatch), before
// the step's narrow phase; so does any motion, at the next step.
void PhysicsWorld::restUnmoved() {
    for (auto& ap : actors_) {
        Actor& a = *ap;
        const bool candidate = a.kind == Actor::Kind::Rider || a.kind == Actor::Kind::Controller ||
                               (a.kind == Actor::Kind::Kinematic && !a.body);
        if (!candidate || !a.bt || !a.inBulletWorld) continue;
        // Bullet copies a kinematic object's pose into its interpolation pose during each step, so
        // the two differ only if the object was placed somewhere else since then.
        const bool still = a.bt->getWorldTransform() == a.bt->getInterpolationWorldTransform();
        setResting(a, still && ((a.bits & kBitTrigger) || a.dynamicPairs == 0));
    }
}

// Switches an object between the static and kinematic flags without taking it out of Bullet, so
// its pairs stay. The caller must make sure that it has a Bullet object.
void PhysicsWorld::setResting(Actor& a, bool rest) {
    if (rest == a.resting) return;
    a.resting = rest;
    int flags = a.bt->getCollisionFlags();
    if (rest) {
        // Bullet no longer derives a velocity for a static object, so the last one would otherwise
        // stay and act as if it were still moving.
        a.bt->setLinearVelocity(btVector3(0, 0, 0));
        a.bt->setAngularVelocity(btVector3(0, 0, 0));
        flags = (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT) | btCollisionObject::CF_STATIC_OBJECT;
    } else {
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    a.bt->setCollisionFlags(flags);
}

// Moves a controller by the velocity of the body beside it, which Bullet does not simulate.
// Gravity, pushes and drag are applied here and the rest of the velocity is stored for the next
// step.
void PhysicsWorld::driveController(Actor& a, float dt) {
    RigidBody* b = a.body;
    CharacterController* cc = a.controller;
    if (!b || !cc || !b->isActiveAndEnabled()) return;
    if (b->isKinematic_) {
        b->pendingImpulse_ = b->pendingVelocityChange_ = Vec3(0.0f);
        b->pendingAngularImpulse_ = b->pendingAngularVelocityChange_ = Vec3(0.0f);
        return;
    }
    const float mass = std::max(b->mass_, 1e-4f);
    // The impulse is divided by the mass: with velocity 1, mass 2 and an impulse of 6, the result
    // is 4. The pending values are cleared at once, so they are spent even if the method returns
    // early.
    Vec3 v = b->velocity_ + b->pendingVelocityChange_ + b->pendingImpulse_ / mass;
    b->pendingImpulse_ = b->pendingVelocityChange_ = Vec3(0.0f);
    b->pendingAngularImpulse_ = b->pendingAngularVelocityChange_ = Vec3(0.0f);
    b->hasMoveTarget_ = b->hasRotateTarget_ = false;
    // Resting on the ground: nothing to spend, as long as the ground is still there (what it
    // stood on may have gone since: a bullet it came down on flew on, a prop burst).
    if (glm::dot(v, v) < 1e-12f && cc->grounded_) {
        cc->grounded_ = probeGround(*cc, true);
        if (cc->grounded_) {
            b->velocity_ = Vec3(0.0f);
            return;
        }
    }
    if (b->useGravity_) v += toVec(bullet_->getGravity()) * dt;
    const Vec3 before = cc->transform().position();
    const CollisionFlags flags = moveController(*cc, v * dt, dt);
    const Vec3 moved = cc->transform().position() - before;
    // Only the speed into the surface is removed, so a jump that still touches the ground keeps
    // its upward speed, and a fall goes on after touching a ceiling.
    if (any(flags, CollisionFlags::Below) && v.y < 0.0f) v.y = 0.0f;
    if (any(flags, CollisionFlags::Above) && v.y > 0.0f) v.y = 0.0f;
    // Against a wall, the horizontal speed becomes what was really covered: a move of 0.02 in a
    // step of 0.02 leaves a speed of 1, whatever was asked for. This keeps the slide along the
    // wall and drops the blocked part.
    if (any(flags, CollisionFlags::Sides)) {
        v.x = moved.x / dt;
        v.z = moved.z / dt;
    }
    // The same drag rule as for dynamic bodies: velocity shrinks by drag times step, and never
    // below zero.
    v *= std::clamp(1.0f - b->drag_ * dt, 0.0f, 1.0f);
    b->velocity_ = v;
}

// Copies poses to the transforms for dynamic bodies only; for the other kinds the transform leads
// and Bullet follows. Bodies asleep through the whole step are skipped, so their versions stay
// unchanged.
void PhysicsWorld::syncAfterStep() {
    for (auto& ap : actors_) {
        Actor& a = *ap;
        if (a.kind != Actor::Kind::Dynamic || !a.bt || !a.inBulletWorld) continue;
        // A body that fell asleep in this step still moved in it.
        if (!a.bt->isActive() && !a.activeAtStart) continue;
        const btTransform& pose = a.bt->getWorldTransform();
        Transform& t = a.object->transform();
        t.setPosition(toVec(pose.getOrigin()));
        t.setRotation(toQuat(pose.getRotation()));
        recordVersions(a);
    }
}

// Wakes sleeping dynamic bodies whose broadphase bounds meet the box. Bounds are coarse, so a body
// close by may wake without touching anything. Returning true keeps the search going.
void PhysicsWorld::wakeBodiesIn(const Vec3& min, const Vec3& max) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if ((o->getUserIndex() & kBitDynamic) && !o->isActive()) o->activate(true);
            return true;
        }
    } waker;
    broadphase_->aabbTest(toBt(min), toBt(max), waker);
}

// For a collider whose surface changed in place, within the given world box. Bodies there are
// woken even when the collider has no actor.
void PhysicsWorld::surfaceChanged(Collider& c, const Vec3& min, const Vec3& max) {
    wakeBodiesIn(min, max);
    if (!c.actor_ || !c.actor_->bt) return;
    // Bullet refreshes kept points from the two objects' poses only, which have not changed.
    const btCollisionObject* surface = c.actor_->bt.get();
    const btVector3 mn = toBt(min), mx = toBt(max);
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // The surface may be on either side of a contact; manifolds that do not involve it give
        // null and are skipped.
        const btCollisionObject* other = m->getBody0() == surface ? m->getBody1()
                                         : m->getBody1() == surface ? m->getBody0()
                                                                    : nullptr;
        if (!other) continue;
        btVector3 omn, omx;
        other->getCollisionShape()->getAabb(other->getWorldTransform(), omn, omx);
        // Only contacts with objects that reach into the changed box are dropped, and the next
        // step finds them anew. Elsewhere the kept points still hold, which leaves resting bodies
        // steady.
        if (TestAabbAgainstAabb2(mn, mx, omn, omx)) m->clearManifold();
    }
}

// Bodies with gravity switched off are passed over. An actor not built yet takes the new value
// from the Bullet world in applyBodySettings.
void PhysicsWorld::setGravity(const Vec3& g) {
    bullet_->setGravity(toBt(g));
    // Bullet only passes the change on to bodies that are awake.
    for (auto& a : actors_)
        if (a->kind == Actor::Kind::Dynamic && a->bt && a->body && a->body->useGravity_) a->bt->setGravity(toBt(g));
}

void PhysicsWorld::sceneUnloading() {
    // The scene's objects are about to go; their colliders leave one by one.
}

// Finds the collider behind a Bullet object. Null means an object without an actor, a body without
// colliders or, for a compound, an index out of range, so callers must check. For a single shape
// the index is ignored.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
    const auto* a = static_cast<const Actor*>(object->getUserPointer());
    if (!a || a->colliders.empty()) return nullptr;
    if (a->compound) {
        if (childIndex < 0 || childIndex >= static_cast<int>(a->colliders.size())) return nullptr;
        return a->colliders[static_cast<size_t>(childIndex)];
    }
    return a->colliders[0];
}

}  // namespace st::detail
