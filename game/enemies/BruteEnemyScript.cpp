/*
 * Trigger contacts are sorted by tag into blows, which cost health, and everything else, which is
 * ignored. A blow interrupts the current clip, closes the fist and passes through enemyDie, where
 * the fall happens once health runs out. The death flag set there is shared state: this class
 * reads it to filter later blows, and BruteDetectScript reads it to stop pursuing.
 */
#include "game/enemies/BruteEnemyScript.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/MinimapDisplay.h"
#include "game/enemies/EnemyFieldCodecs.h"
#include "game/shared/HitVolume.h"
#include "game/enemies/HitFeedback.h"
#include "game/enemies/Knockback.h"
#include "game/enemies/NavFollow.h"
#include "game/level/HumanScript.h"
#include "game/level/PlayerScript.h"
#include "game/shared/Names.h"

namespace st::game {

void BruteEnemyScript::describe(Fields<BruteEnemyScript>& f) {
    f.state("rigi", &BruteEnemyScript::rigi);
    f.state("anim", &BruteEnemyScript::anim);
    f.field("target", &BruteEnemyScript::target);
    f.field("forceImpact", &BruteEnemyScript::forceImpact);
    f.field("currentState", &BruteEnemyScript::currentState);
    f.field("child", &BruteEnemyScript::child);
    f.field("brutestates", &BruteEnemyScript::brutestates);
    f.field("humanStates", &BruteEnemyScript::humanStates);
    f.state("bruteAnim", &BruteEnemyScript::bruteAnim);
    f.field("player", &BruteEnemyScript::player);
    f.field("character", &BruteEnemyScript::character);
    f.state("humanAnim", &BruteEnemyScript::humanAnim);
    f.field("human", &BruteEnemyScript::human);
    f.field("humanCharacter", &BruteEnemyScript::humanCharacter);
    f.field("Punch", &BruteEnemyScript::Punch);
    f.field("kick", &BruteEnemyScript::kick);
    f.field("death", &BruteEnemyScript::death);
    f.field("walk", &BruteEnemyScript::walk);
    f.field("Surrender", &BruteEnemyScript::Surrender);
    f.field("distance", &BruteEnemyScript::distance);
    f.field("enemySpeed", &BruteEnemyScript::enemySpeed);
    f.field("distancemin", &BruteEnemyScript::distancemin);
    f.field("random", &BruteEnemyScript::random);
    f.state("die", &BruteEnemyScript::die);
    f.field("EnemyHealth", &BruteEnemyScript::EnemyHealth);
    f.state("startingHealth", &BruteEnemyScript::startingHealth);
    f.field("playerHit", &BruteEnemyScript::playerHit);
    f.handler("enemyDie", &BruteEnemyScript::enemyDie);
    f.handler("EnemyAttack", &BruteEnemyScript::EnemyAttack);
    f.handler("EnemyAttackOff", &BruteEnemyScript::EnemyAttackOff);
    f.handler("disable", &BruteEnemyScript::disable);
}

// Overwrites whatever EnemyHealth the scene gave. With the defaults, 200 health at 10 per blow,
// the nineteenth blow leaves 10 and the twentieth brings it to 0 and kills.
void BruteEnemyScript::awake() { EnemyHealth = startingHealth; }

void BruteEnemyScript::start() {
    if (auto* a = gameObject().getComponent<Animator>()) anim = a;
    if (auto* b = gameObject().getComponent<RigidBody>()) rigi = b;
    bruteAnim = character.getComponent<Animator>();
    // The behaviour is reached through the animator's object, so a character without an Animator
    // leaves this link null even if it carries a PlayerScript. The human form below works the same
    // way.
    player = bruteAnim.gameObject() ? bruteAnim.gameObject()->getComponent<PlayerScript>() : nullptr;
    humanAnim = humanCharacter.getComponent<Animator>();
    human = humanAnim.gameObject() ? humanAnim.gameObject()->getComponent<HumanScript>() : nullptr;
}

void BruteEnemyScript::update() {
    player.with([&](PlayerScript& p) { random = static_cast<float>(p.random); });
    human.with([&](HumanScript& h) { humanStates = h.currentState; });
}

void BruteEnemyScript::onTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag();
    // Taken before the blow because takeBlow may set death; comparing the two afterwards is true
    // only for the blow that kills, not for later ones on a fallen brute.
    const bool wasDead = death;
    if (tag == tags::Punch || tag == tags::Kick) {
        takeBlow();
    } else if (tag == tags::HPunch || tag == tags::HKick) {
        // These two tags do nothing to a dead brute, not even hit feedback, whereas the pair above
        // still lands and replays the fall.
        if (death) return;
        takeBlow();
    } else {
        return;
    }
    showHit(gameObject(), other.gameObject(), death && !wasDead);
}

// "GotHit" cuts a punch clip short before its "EnemyAttackOff": the fist goes off with it.
void BruteEnemyScript::takeBlow() {
    anim.with([](Animator& a) { a.play("GotHit"); });
    setHitVolume(Punch, false);
    enemyDie(playerHit);
}

// Every lethal blow runs the whole fall again, also on a brute already dead.
void BruteEnemyScript::enemyDie(float amount) {
    EnemyHealth -= amount;
    // Exactly 0 is already lethal. Health is not clamped, so a further blow of 10 takes it to -10
    // and passes this test again.
    if (EnemyHealth > 0.0f) return;
    setHitVolume(Punch, false);  // a fallen brute's fist is not live, whoever called
    // Pursuit steps switch both of these on, so the death flag set below is needed as well to keep
    // BruteDetectScript from re-enabling them.
    if (auto* agent = gameObject().getComponent<NavMeshAgent>()) agent->setEnabled(false);
    if (auto* follow = gameObject().getComponent<NavFollow>()) follow->setEnabled(false);
    Vec3 facing;
    // No push is given when facingOf yields no direction; the rest of the fall still runs.
    if (facingOf(target, facing)) pushOnce(rigi, facing, forceImpact);
    anim.call(&Animator::setBool, "Death", true);
    death = true;
    removeMinimapMarker(gameObject(), die);
    Surrender.setActive(false);
}

void BruteEnemyScript::EnemyAttack() { setHitVolume(Punch, true); }

void BruteEnemyScript::EnemyAttackOff() { setHitVolume(Punch, false); }

void BruteEnemyScript::disable() { gameObject().setActive(false); }

}  // namespace st::game
