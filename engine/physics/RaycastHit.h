// The result of a ray cast: the collider hit, where, its surface normal and how far along the ray.
#pragma once

#include "engine/core/Math.h"

namespace st {

class Collider;
class GameObject;
class RigidBody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;

    GameObject* gameObject() const;
    RigidBody* rigidbody() const;
};

}  // namespace st
