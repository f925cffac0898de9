// The giant form's punch and kick: the controls fire the attack animations, whose clip events
// switch the hit volumes' colliders and burst the hit particles.
#include "game/level/PlayerScript.h"

#include "engine/animation/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "game/shared/HitVolume.h"

namespace st::game {

void PlayerScript::Punch() { anim.call(&Animator::setTrigger, "Punch"); }
void PlayerScript::Kick() { anim.call(&Animator::setTrigger, "Kick"); }

void PlayerScript::CollisionOn() { setHitVolume(punch, true); }
void PlayerScript::CollisionOff() { setHitVolume(punch, false); }
void PlayerScript::CollisionOnK() { setHitVolume(kick, true); }
void PlayerScript::CollisionOffK() { setHitVolume(kick, false); }

void PlayerScript::particlePlay() {
    par1.call(&ParticleEffect::play);
    par2.call(&ParticleEffect::play);
    par3.call(&ParticleEffect::play);
}
void PlayerScript::particlePlay2() { particlePlay(); }

}  // namespace st::game
