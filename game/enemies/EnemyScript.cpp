/*
 * Turns blows, discs and magic into damage or death for a soldier, and carries out its punch and
 * shoot clip events. Trigger contacts are sorted by the striker's tag: giant blows go straight to
 * giantBlowDeath, human blows through flinch and enemyDie. Discs and magic share thrownDown. Each
 * death path shuts the punch volume, sets the "Death" animation flag and takes both markers away.
 * The death flag keeps the other paths from running twice, while giant blows ignore it. Delayed
 * calls to disable and DisableEffects later undo the camera, time scale and muzzle light changes.
 */
#include "game/enemies/EnemyScript.h"

#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/render/MinimapDisplay.h"
#include "game/enemies/BulletShot.h"
#include "game/shared/HitVolume.h"
#include "game/enemies/HitFeedback.h"
#include "game/enemies/Knockback.h"
#include "game/enemies/EnemyFieldCodecs.h"
#include "game/flow/AudioManager.h"
#include "game/level/HumanScript.h"
#include "game/level/PlayerScript.h"
#include "game/shared/Names.h"

namespace st::game {

namespace {
const Vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kRestoreDelay = 2.0f;   // seconds of game clock from a kill to disable
// Fraction of normal speed while the death camera shows a disc kill; disable sets it back to 1.
constexpr float kDiscKillTimeScale = 0.4f;
}  // namespace

void EnemyScript::describe(Fields<EnemyScript>& f) {
    f.field("rigi", &EnemyScript::rigi);
    f.field("anim", &EnemyScript::anim);
    f.field("target", &EnemyScript::target);
    f.field("forceImpact", &EnemyScript::forceImpact);
    f.field("child", &EnemyScript::child);
    f.field("brutestates", &EnemyScript::brutestates);
    f.field("humanStates", &EnemyScript::humanStates);
    f.state("bruteAnim", &EnemyScript::bruteAnim);
    f.field("player", &EnemyScript::player);
    f.field("character", &EnemyScript::character);
    f.state("humanAnim", &EnemyScript::humanAnim);
    f.field("human", &EnemyScript::human);
    f.field("humanCharacter", &EnemyScript::humanCharacter);
    f.field("Punch", &EnemyScript::Punch);
    f.field("kick", &EnemyScript::kick);
    f.field("death", &EnemyScript::death);
    f.field("walk", &EnemyScript::walk);
    f.field("Surrender", &EnemyScript::Surrender);
    f.field("distance", &EnemyScript::distance);
    f.field("enemySpeed", &EnemyScript::enemySpeed);
    f.field("distancemin", &EnemyScript::distancemin);
    f.field("random", &EnemyScript::random);
    f.state("die", &EnemyScript::die);
    f.field("EnemyHealth", &EnemyScript::EnemyHealth);
    f.state("startingHealth", &EnemyScript::startingHealth);
    f.field("playerHit", &EnemyScript::playerHit);
    f.field("Camerax", &EnemyScript::Camerax);
    f.field("MainCam", &EnemyScript::MainCam);
    f.field("playerCam", &EnemyScript::playerCam);
    f.field("damagePerShot", &EnemyScript::damagePerShot);
    f.state("timer", &EnemyScript::timer);
    f.state("shootRay", &EnemyScript::shootRay);
    f.state("shootHit", &EnemyScript::shootHit);
    f.state("shootableMask", &EnemyScript::shootableMask);
    f.field("gunLine", &EnemyScript::gunLine);
    f.state("effectsDisplayTime", &EnemyScript::effectsDisplayTime);
    f.field("gunLight", &EnemyScript::gunLight);
    f.field("gunParticles", &EnemyScript::gunParticles);
    f.state("gunAudio", &EnemyScript::gunAudio);
    f.field("range", &EnemyScript::range);
    f.field("shootingPoint", &EnemyScript::shootingPoint);
    f.field("bullet", &EnemyScript::bullet);
    f.field("bulletShooter", &EnemyScript::bulletShooter);
    f.field("shootSpeed", &EnemyScript::shootSpeed);
    f.field("Cube", &EnemyScript::Cube);
    f.handler("enemyDie", &EnemyScript::enemyDie);
    f.handler("MagicDeath", &EnemyScript::MagicDeath);
    f.handler("EnemyAttack", &EnemyScript::EnemyAttack);
    f.handler("EnemyAttackOff", &EnemyScript::EnemyAttackOff);
    f.handler("disable", &EnemyScript::disable);
    f.handler("FinalShoot", &EnemyScript::FinalShoot);
    f.handler("Shoot", &EnemyScript::Shoot);
    f.handler("DisableEffects", &EnemyScript::DisableEffects);
}

// Overwrites any EnemyHealth the scene gives, so startingHealth alone decides how much a soldier
// can take.
void EnemyScript::awake() { EnemyHealth = startingHealth; }

// The soldier's own controller and body; a soldier whose controller sits on a child model keeps
// the one its scene links.
void EnemyScript::start() {
    if (auto* a = gameObject().getComponent<Animator>()) anim = a;
    if (auto* b = gameObject().getComponent<RigidBody>()) rigi = b;
}

void EnemyScript::pushUp() { pushOnce(rigi, kUp, forceImpact); }

// The sideways push is skipped when facingOf yields no facing for the giant; an upward push made
// before it still stands.
void EnemyScript::pushAlongGiant() {
    Vec3 facing;
    if (facingOf(character, facing)) pushOnce(rigi, facing, forceImpact);
}

void EnemyScript::removeMarker() { removeMinimapMarker(gameObject(), die); }

// The fall that a disc and a magic effect share: flung up and along the giant's facing, the
// death flag, the marker off, the death cue, the minimap marker gone.
void EnemyScript::thrownDown() {
    // Leaves the death flag to its callers, which test it before the call and set it after.
    setHitVolume(Punch, false);
    pushUp();
    pushAlongGiant();
    anim.call(&Animator::setBool, "Death", true);
    Surrender.setActive(false);
    AudioManager::cue(&AudioManager::EnemyDeath);
    removeMarker();
}

// Handles only the four blow tags. Human blows on a dead soldier return early, without flinch,
// damage or hit feedback, while giant blows still go through.
void EnemyScript::onTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag();
    // Taken before the blow is handled, so that the call to showHit can tell a killing blow from
    // one on a body already dead.
    const bool wasDead = death;
    if (tag == tags::Punch) {
        giantBlowDeath(true);
    } else if (tag == tags::Kick) {
        giantBlowDeath(false);
    } else if (tag == tags::HPunch) {
        if (death) return;
        // The flinch comes before the damage, so on a lethal blow "GotHit" is played first and
        // enemyDie then sets the "Death" flag.
        flinch();
        enemyDie(playerHit);
        AudioManager::cue(&AudioManager::OnEnemyPunchSound);
    } else if (tag == tags::HKick) {
        if (death) return;
        flinch();
        enemyDie(playerHit);
    } else {
        // Other colliders leave here, before any hit feedback is shown.
        return;
    }
    // The last argument is true only for the blow that changed death from false to true. A first
    // giant blow passes true; a second on the same body passes false, so it flashes without the
    // kill shake.
    showHit(gameObject(), other.gameObject(), death && !wasDead);
}

// "GotHit" cuts a punch clip short before its "EnemyAttackOff": the fist goes off with it.
void EnemyScript::flinch() {
    anim.with([](Animator& a) { a.play("GotHit"); });
    setHitVolume(Punch, false);
}

// A giant's blow kills whatever the health, and again on a body already dead.
void EnemyScript::giantBlowDeath(bool upward) {
    setHitVolume(Punch, false);  // every death path: a fallen soldier's fist is not live
    // A punch lifts the body as well as driving it along the giant's facing; a kick only drives it
    // along.
    if (upward) pushUp();
    pushAlongGiant();
    anim.call(&Animator::setBool, "Death", true);
    death = true;
    removeMarker();
    Surrender.setActive(false);
    // There is no death guard on this path, so each further giant blow schedules another disable.
    invoke("disable", kRestoreDelay);
}

// With the default 200 health and 10 per human blow, the 19th blow leaves 10 and the 20th reaches
// 0, which counts as dead.
void EnemyScript::enemyDie(float amount) {
    EnemyHealth -= amount;
    // Health is reduced even on a dead soldier, but the death steps below run once.
    if (EnemyHealth > 0.0f || death) return;
    setHitVolume(Punch, false);
    Vec3 facing;
    // Pushes along the facing of target, where the giant paths use character; without a facing the
    // soldier falls unpushed.
    if (facingOf(target, facing)) pushOnce(rigi, facing, forceImpact);
    anim.call(&Animator::setBool, "Death", true);
    AudioManager::cue(&AudioManager::EnemyDeath);
    death = true;
    removeMarker();
    Surrender.setActive(false);
    invoke("disable", kRestoreDelay);
}

// A disc kill takes over the disc's slow-motion cut with the soldier's own camera.
void EnemyScript::onCollisionEnter(const Collision& c) {
    // A soldier already dead is left alone, so a second disc contact does not start the camera cut
    // and slow motion again.
    if (c.otherTag() != tags::Spinner || death) return;
    thrownDown();
    // Looked up at each disc kill, replacing whatever the link held, so that the current disc
    // camera is the one switched off.
    playerCam = world().find(objects::CameraX);
    if (Camera* cam = playerCam.getComponent<Camera>()) cam->setEnabled(false);
    playerCam.setActive(false);
    Camerax.setActive(true);
    world().setTimeScale(kDiscKillTimeScale);
    Cube.setActive(false);
    // The delay runs on the game clock, which is now slowed: 2 s at a time scale of 0.4 last 5 s
    // of real time.
    invoke("disable", kRestoreDelay);
    death = true;
}

// Schedules no disable, unlike the other deaths: this path leaves the cameras and the time scale
// as they are.
void EnemyScript::MagicDeath() {
    if (death) return;
    thrownDown();
    death = true;
    debugLog("eFFECT");
}

// Paired with EnemyAttackOff through the punch clip's events; flinch and every death path also
// switch the volume off, since they can cut the clip before its second event.
void EnemyScript::EnemyAttack() { setHitVolume(Punch, true); }

void EnemyScript::EnemyAttackOff() { setHitVolume(Punch, false); }

// Sets fixed values and toggles nothing, so the several calls that repeated blows can schedule end
// in the same state.
void EnemyScript::disable() {
    Camerax.setActive(false);
    MainCam.setActive(true);
    world().setTimeScale(1.0f);
}

void EnemyScript::FinalShoot() {
    Shoot();
    // Shoot has already scheduled a switch-off at 0.5 s; this earlier one puts the light out at
    // 0.2 s, and the later call repeats it.
    invoke("DisableEffects", 0.2f);
}

// The sound and the light's switch-off do not depend on a bullet having been spawned, as the
// result of fireBullet is not used.
void EnemyScript::Shoot() {
    fireBullet(world(), gunParticles, gunLight, bullet, bulletShooter, shootSpeed);
    AudioManager::cue(&AudioManager::OnShootingSound);
    invoke("DisableEffects", 0.5f);
}

void EnemyScript::DisableEffects() { gunLight.call(&Light::setEnabled, false); }

}  // namespace st::game
