/*
 * Handlers named in animation clips act on linked objects: the attack pair toggles one hit volume,
 * while a shot also schedules its own light-off call.
 */
#include "game/enemies/AnimationEvents.h"

#include "engine/core/World.h"
#include "game/enemies/BulletShot.h"
#include "game/shared/HitVolume.h"

namespace st::game {

void AnimationEvents::start() {
    if (auto* body = gameObject().getComponentInParent<RigidBody>()) rigi = body;
}

void AnimationEvents::EnemyAttack() { setHitVolume(Punch, true); }

void AnimationEvents::EnemyAttackOff() { setHitVolume(Punch, false); }

void AnimationEvents::Shoot() {
    fireBullet(world(), gunParticles, gunLight, bullet, bulletShooter, shootSpeed);
    // The string has to match the handler name registered in describe.
    invoke("DisableEffects", 0.5f);
}

void AnimationEvents::DisableEffects() { gunLight.call(&Light::setEnabled, false); }

}  // namespace st::game
