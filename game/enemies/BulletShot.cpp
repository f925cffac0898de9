/*
 * Fires one bullet shot for a gunman. The muzzle effects come first and do not depend on the
 * bullet links; the template is then spawned at the muzzle's pose and pushed off.
 */
#include "game/enemies/BulletShot.h"

#include "engine/core/World.h"
#include "game/enemies/Knockback.h"

namespace st::game {

GameObject* fireBullet(World& world, const ComponentLink<ParticleEffect>& gunParticles,
                       const ComponentLink<Light>& gunLight, const ObjectLink& bullet,
                       const ObjectLink& bulletShooter, float shootSpeed) {
    // Stopped first, so a flash still playing from the last shot starts over.
    gunParticles.call(&ParticleEffect::stop);
    gunParticles.call(&ParticleEffect::play);
    gunLight.call(&Light::setEnabled, true);
    GameObject* muzzle = bulletShooter.get();
    // Checked after the effects, so a gun without a template or muzzle still flashes.
    if (!muzzle || !bullet) return nullptr;
    const Transform& m = muzzle->transform();
    GameObject* copy = world.spawn(bullet, m.position(), m.rotation());
    // The push follows the muzzle's forward axis, the same pose the copy was spawned with.
    if (copy) pushOnce(ComponentLink<RigidBody>(copy->getComponent<RigidBody>()), m.forward(), shootSpeed);
    return copy;
}

}  // namespace st::game
