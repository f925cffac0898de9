// The bullet shot a gunman's shoot clip fires, shared by EnemyScript and the model relay
// AnimationEvents: muzzle particles restart, the muzzle light goes on, and a copy of the bullet
// template leaves the muzzle pushed along the muzzle's facing.
#pragma once

#include "engine/core/Link.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"

namespace st {
class World;
}

namespace st::game {

// Returns the spawned bullet, or nullptr when the template or the muzzle link is empty.
GameObject* fireBullet(World& world, const ComponentLink<ParticleEffect>& gunParticles,
                       const ComponentLink<Light>& gunLight, const ObjectLink& bullet,
                       const ObjectLink& bulletShooter, float shootSpeed);

}  // namespace st::game
