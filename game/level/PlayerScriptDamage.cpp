// The giant form's three ways of taking damage (blows, bullets, gunfire) and its death.
#include "game/level/PlayerScript.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Slider.h"
#include "game/flow/AudioManager.h"
#include "game/flow/FlowSteps.h"
#include "game/shared/Names.h"

namespace st::game {

namespace {
void playHitImpact(const ComponentLink<Animator>& anim) {
    if (Animator* a = anim.get()) a->play("Hitimpact");
}
}  // namespace

// A blow: the trigger volume was entered by an enemy's punch or kick volume.
void PlayerScript::onTriggerEnter(Collider& other) {
    const GameObject& striker = other.gameObject();
    if (!striker.hasTag(tags::EPunch) && !striker.hasTag(tags::EKick)) return;
    random = Behaviour::random().range(0, 2);
    playHitImpact(anim);
    AudioManager::cue(&AudioManager::OnPlayerPunchSound);
    currentHealth -= amount;
    healthSlider.call(&Slider::setValue, static_cast<float>(currentHealth));
    if (currentHealth > 0) return;
    die(/*withSound=*/true, /*withAdvert=*/true);
}

// A bullet: a solid contact began with an object tagged "Bullet".
void PlayerScript::onCollisionEnter(const Collision& c) {
    if (!c.gameObject || !c.gameObject->hasTag(tags::Bullet)) return;
    playHitImpact(anim);
    currentHealth -= amount;
    healthSlider.call(&Slider::setValue, static_cast<float>(currentHealth));
    if (currentHealth > 0) return;
    die(/*withSound=*/false, /*withAdvert=*/true);
}

// Gunfire of the enemies; the hit point is not used.
void PlayerScript::takeDamage(int lost, Vec3 /*hitpoint*/) {
    playHitImpact(anim);
    currentHealth -= lost;
    healthSlider.call(&Slider::setValue, static_cast<float>(currentHealth));
    if (currentHealth > 0) return;
    die(/*withSound=*/false, /*withAdvert=*/false);
}

// Runs on every hit that leaves the form at 0 health or below, the first and every later one.
// The time scale stays as it is: the level run goes on under the loss panel.
void PlayerScript::die(bool withSound, bool withAdvert) {
    dead_ = true;
    anim.call(&Animator::setBool, "Death", true);
    if (withSound) {
        setAudioPaused(world(), true);
        AudioManager::cue(&AudioManager::levelFailSound);
    }
    Controls.setActive(false);
    youLose.setActive(true);
    if (withAdvert && !isAdsShown) {
        isAdsShown = true;
        flow::showAdvert(1);
    }
}

}  // namespace st::game
