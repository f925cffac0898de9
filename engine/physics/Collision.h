// What a solid contact event tells a behaviour: the other collider, its object and body, the
// contact points and how fast the two met.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace st {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    Vec3 point{0.0f};   // world position, midway between the two surfaces
    Vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
    float separation = 0.0f;  // distance between the surfaces, negative when they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's own object
    RigidBody* rigidbody = nullptr;    // the other's body, if any
    Collider* thisCollider = nullptr;  // ours (on the receiving object or on a child of its body)
    std::vector<ContactPoint> contacts;
    // The other's velocity relative to ours, taken before the step that made the contact.
    Vec3 relativeVelocity{0.0f};

    GameObject& other() const { return *gameObject; }
    const std::string& otherTag() const;
};

}  // namespace st
