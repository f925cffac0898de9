// Relay for an enemy whose animation controller sits on a child model: the model's clip events
// switch the enemy's punch volume (EnemyAttack / EnemyAttackOff) and fire its bullet shot (Shoot).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"

namespace st::game {

class AnimationEvents : public Behaviour {
    ST_COMPONENT(AnimationEvents)
public:
    ObjectLink Punch;                           // the enemy's punch hit volume
    ObjectLink Kick;                            // not read
    ComponentLink<ParticleEffect> gunParticles; // muzzle particles
    ComponentLink<Light> gunLight;              // muzzle light
    ObjectLink bullet;                          // bullet template
    ObjectLink bulletShooter;                   // muzzle: pose and facing of a spawned bullet
    float shootSpeed = 1000.0f;                 // push that sends a bullet off
    ComponentLink<RigidBody> rigi;              // the enemy's body; not read

    static void describe(Fields<AnimationEvents>& f) {
        f.field("Punch", &AnimationEvents::Punch);
        f.field("Kick", &AnimationEvents::Kick);
        f.field("gunParticles", &AnimationEvents::gunParticles);
        f.field("gunLight", &AnimationEvents::gunLight);
        f.field("bullet", &AnimationEvents::bullet);
        f.field("bulletShooter", &AnimationEvents::bulletShooter);
        f.field("shootSpeed", &AnimationEvents::shootSpeed);
        f.field("rigi", &AnimationEvents::rigi);
        f.handler("EnemyAttack", &AnimationEvents::EnemyAttack);
        f.handler("EnemyAttackOff", &AnimationEvents::EnemyAttackOff);
        f.handler("Shoot", &AnimationEvents::Shoot);
        f.handler("DisableEffects", &AnimationEvents::DisableEffects);
    }

    void start() override;
    void EnemyAttack();
    void EnemyAttackOff();
    // One bullet shot (no sound); the muzzle light goes out 0.5 s later.
    void Shoot();
    void DisableEffects();
};

}  // namespace st::game
