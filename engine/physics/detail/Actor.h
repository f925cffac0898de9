// One Bullet collision object and what it stands for: a rigid body with its colliders, a single
// static or kinematic collider, a collider riding along with a body or controller, or a
// character controller's capsule.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace st {
class Collider;
class RigidBody;
class CharacterController;
class GameObject;
}  // namespace st

namespace st::detail {

// Bits kept in each Bullet object's user index, read by the pair filter and the queries.
enum ActorBits : int {
    kBitStatic = 1 << 0,
    kBitKinematic = 1 << 1,   // moved by code (kinematic body, moved collider, rider, controller)
    kBitDynamic = 1 << 2,
    kBitController = 1 << 3,
    kBitTrigger = 1 << 4,
    kBitMover = 1 << 5,       // belongs to a rigid body or a character controller
    kBitNoShape = 1 << 6,     // a body with no solid collider: meets nothing
};
constexpr int kBitsMoving = kBitKinematic | kBitDynamic | kBitController;

// Whether two Bullet objects may form a contact pair at all (besides the layer matrix).
inline bool actorsMeet(int a, int b, int ownerA, int ownerB) {
    if (ownerA == ownerB) return false;
    if ((a | b) & kBitNoShape) return false;
    if (!((a | b) & kBitsMoving)) return false;  // two static colliders never pair
    const bool ta = a & kBitTrigger, tb = b & kBitTrigger;
    if (ta && tb) return ((a | b) & kBitMover) != 0;  // trigger-trigger: a body or controller on a side
    if (!ta && !tb) return ((a | b) & kBitDynamic) != 0;  // solids: only a dynamic body gives contacts
    return true;
}

// Whether a side of a pair would hear of it: solids hear of solids; a trigger hears of
// colliders on the layers it senses (every layer unless it names some).
inline bool pairHeard(int a, int b, int layerA, int layerB, uint32_t sensesA, uint32_t sensesB) {
    const bool ta = a & kBitTrigger, tb = b & kBitTrigger;
    if (!ta && !tb) return true;
    return (ta && ((sensesA >> (layerB & 31)) & 1u)) || (tb && ((sensesB >> (layerA & 31)) & 1u));
}

struct Actor {
    enum class Kind { Static, Kinematic, Dynamic, Rider, Controller };
    Kind kind = Kind::Static;
    GameObject* object = nullptr;        // whose transform the Bullet object follows
    GameObject* moverObject = nullptr;   // object of the owning body or controller, if any
    RigidBody* body = nullptr;           // owning body (also a controller's push accumulator)
    CharacterController* controller = nullptr;
    std::vector<Collider*> colliders;    // compound children in order, or the one collider
    std::unique_ptr<btRigidBody> bt;
    std::unique_ptr<btCompoundShape> compound;  // null when the single collider's shape is used
    std::unique_ptr<btCollisionShape> placeholder;  // shape of a body without solid colliders
    uint64_t seenVersion = 0;  // object's transform version at the last sync
    int layer = 0;
    int bits = 0;
    int ownerId = 0;
    bool inBulletWorld = false;
    bool shapeDirty = false;   // compound children changed: rebuilt before the next step
    ReceiverCache moverReceivers;  // of the mover object
    Collider* single = nullptr;    // the collider of a non-compound actor, and its serial
    uint32_t singleSerial = 0;
    Vec3 stepStartVelocity{0.0f};
    bool activeAtStart = false;
    uint32_t senses = ~0u;   // a trigger's sensed layers
    bool resting = false;    // a kinematic actor that held still: static to Bullet for the step
    int dynamicPairs = 0;    // broadphase pairs with dynamic bodies
};

}  // namespace st::detail
