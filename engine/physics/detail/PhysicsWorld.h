// The engine side of one World's physics: owns the Bullet world and the actors in it, turns
// component changes into Bullet objects, syncs transforms around each step, reports contacts
// and answers queries. PhysicsSystem is its face towards the World and the game.
#pragma once

#include "engine/core/Layers.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/Actor.h"
#include "engine/physics/detail/ContactPairs.h"

#include <memory>
#include <unordered_map>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
struct btOverlapFilterCallback;
class btOverlappingPairCallback;

namespace st {
class Component;
class World;
class Collider;
class RigidBody;
class CharacterController;
class GameObject;
}  // namespace st

namespace st::detail {

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() { return world_; }
    btDiscreteDynamicsWorld& bullet() { return *bullet_; }

    // Component hooks. Joins wait for the next rebuild; leaves take effect at once.
    void colliderEnabled(Collider& c);
    void colliderLeaves(Collider& c);
    void colliderChanged(Collider& c);
    void bodyEnabled(RigidBody& b);
    void bodyLeaves(RigidBody& b);
    void bodyChanged(RigidBody& b);
    void bodyNeedsRebuild(RigidBody& b);
    void keepAliveDuringDispatch(Component& c);

    // Applies queued joins and changes (before every step and query).
    void rebuild();
    void step(float dt);

    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit* hit);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       uint32_t layerMask);
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, uint32_t layerMask);

    // The character controller's mover (CharacterMover.cpp).
    CollisionFlags moveController(CharacterController& cc, const Vec3& delta, float frameTime);

    // Wakes the bodies whose bounds meet the box.
    void wakeBodiesIn(const Vec3& min, const Vec3& max);
    // The collider's surface changed in place inside the box (a terrain edit): contact points
    // Bullet keeps with it there are dropped and the bodies there woken.
    void surfaceChanged(Collider& c, const Vec3& min, const Vec3& max);

    void setGravity(const Vec3& g);

    bool queriesHitTriggers = true;
    uint64_t steps() const { return steps_; }
    size_t pairCount() const { return pairs_.size(); }
    void sceneUnloading();

    // The layer of a collider for queries and filters.
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);

private:
    struct Owner {
        GameObject* moverObject = nullptr;
        RigidBody* body = nullptr;
        CharacterController* controller = nullptr;
    };
    Owner ownerOf(Collider& c) const;
    void queue(Collider& c);
    void queueSubtree(GameObject& root);
    void attach(Collider& c);
    void detach(Collider& c);
    Actor& newActor(Actor::Kind kind, GameObject& object);
    int ownerIdOf(const GameObject& mover);
    void destroyActor(Actor* a);
    Actor* bodyActor(RigidBody& b);
    void buildBodyShape(Actor& a);
    void addToBullet(Actor& a);
    void removeFromBullet(Actor& a);
    void applyBodySettings(Actor& a);
    void placeSingle(Actor& a);
    void updateChildPoses(Actor& a, bool force);
    void recordVersions(Actor& a);
    int groupOf(const Actor& a) const;
    int maskOf(const Actor& a) const;

    void syncBeforeStep(float dt);
    void applyPushes(Actor& a, float dt);
    void driveController(Actor& a, float dt);
    void restUnmoved();
    static void setResting(Actor& a, bool rest);
    void syncAfterStep();
    void collectContacts();
    void dispatchContacts();
    // Whether walkable ground is right under the controller's capsule (`orTouching`: or the
    // capsule lowered by the probe's reach touches walkable ground).
    bool probeGround(CharacterController& cc, bool orTouching = false);
    std::vector<std::weak_ptr<Component>> newControllers_;  // joined since the last rebuild
    struct Event;
    static bool asleep(const Collider& c);
    static bool live(const Collider& c, uint32_t serial);
    static Vec3 velocityOf(const Collider& c);
    static GameObject* moverObjectOf(const Collider& c);
    static const ReceiverCache& receivers(const GameObject& o, ReceiverCache& cache);
    bool anyReceiver(const ContactPair& p);
    template <class F>
    void deliverTo(GameObject& o, ReceiverCache& cache, F&& fn);
    void deliverSide(const Event& e, bool sideA);

    World& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> bullet_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btOverlappingPairCallback> pairWatch_;

    std::vector<std::unique_ptr<Actor>> actors_;
    std::vector<std::weak_ptr<Component>> queue_;  // colliders and bodies waiting for the rebuild
    uint32_t nextSerial_ = 1;
    int nextOwnerId_ = 1;
    std::unordered_map<const GameObject*, int> moverIds_;  // a body's or controller's object → owner id
    uint64_t steps_ = 0;
    bool shapesDirty_ = false;  // some actor waits for its compound to be rebuilt
    ContactPairs pairs_;

    // Events of one step, gathered before any is delivered.
    std::vector<Event> events_;
    std::vector<RawContact> eventContacts_;
    bool dispatching_ = false;
    std::vector<std::shared_ptr<Component>> keepAlive_;
};

}  // namespace st::detail
