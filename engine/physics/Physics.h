// Physics for a World: colliders, rigid bodies, character controllers, contact events and ray
// casts on Bullet. installPhysics adds the PhysicsSystem and registers the component types.
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace st {

class World;

// Adds the PhysicsSystem to the world (once) and registers the physics component types.
PhysicsSystem& installPhysics(World& world);

}  // namespace st
