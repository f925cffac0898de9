/*
 * Plays the magic effects and applies their hits to enemies. Activation sets the start pose and
 * resets the age; each frame then adds to the age, lets the effect move itself through play, and
 * deactivates the object once its lifetime is over. Projectile and ray look for colliders in the
 * physics step, while the model swap waits for collision events. All three pass what they strike
 * to one hit rule, which ends in MagicDeath.
 */
#include "game/level/MagicEffects.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/EnemyScript.h"
#include "game/shared/Names.h"

#include <algorithm>

namespace st::game {

namespace {

// The struck object is the parent of the collider struck; without a parent, or without an
// EnemyScript there, nothing happens. `byName`: the model-swap effect's rule ("EnemyRanged")
// instead of the tag "Enemy".
void magicHit(const Collider& struck, bool byName) {
    // Just one level up is examined, so a collider on the enemy's own root object, or two levels
    // below it, does not count.
    Transform* up = struck.gameObject().transform().parent();
    if (!up) return;
    GameObject* victim = &up->gameObject();
    const bool matches = byName ? victim->name() == objects::EnemyRanged : victim->hasTag(tags::Enemy);
    if (!matches) return;
    if (EnemyScript* e = victim->getComponent<EnemyScript>()) e->MagicDeath();
}

// The cast keeps the bits: -5 becomes 0xFFFFFFFB, every layer except bit 2.
uint32_t maskOf(int layerMask) { return static_cast<uint32_t>(layerMask); }

// Registers the inherited fields under the concrete type, so the describe of each effect has to
// call it.
template <class T>
void describeShared(Fields<T>& f) {
    f.field("lifetime", &T::lifetime);
    f.field("layerMask", &T::layerMask);
    f.field("origin", &T::origin);
}

}  // namespace

void MagicDetect::onCollisionEnter(const Collision& c) {
    debugLog("O yes " + (c.gameObject ? c.gameObject->name() : std::string()));
}

// Keeps the scene's pose twice: the offset stays fixed, while the start pose may be recomputed at
// each activation.
void MagicEffect::awake() {
    offset_ = startPosition_ = transform().localPosition();
    offsetRotation_ = startRotation_ = transform().localRotation();
}

void MagicEffect::onEnable() {
    if (const GameObject* caster = origin.get()) {
        const Transform& t = caster->transform();
        // The offset turns with the caster but ignores its scale. With the caster at (5, 0, 0)
        // unrotated and an offset of (0, 1, 2), the start is (5, 1, 2). Without an origin the
        // stored start pose is reused.
        startPosition_ = t.position() + t.rotation() * offset_;
        startRotation_ = t.rotation() * offsetRotation_;
    }
    transform().setLocalPosition(startPosition_);
    transform().setLocalRotation(startRotation_);
    age_ = 0.0f;
    ended_ = false;
}

void MagicEffect::update() {
    if (ended_) return;
    const float dt = deltaTime();
    age_ += dt;
    play(dt);
    // A lifetime of 0 or less never ends here. The frame that crosses the limit has already played
    // its motion.
    if (lifetime > 0.0f && age_ >= lifetime) {
        // Set before deactivation, so the physics steps of the derived effects stop striking from
        // here on.
        ended_ = true;
        gameObject().setActive(false);
    }
}

// ---- projectile

void EffectProjectile::describe(Fields<EffectProjectile>& f) {
    describeShared(f);
    f.field("speed", &EffectProjectile::speed);
    f.field("radius", &EffectProjectile::radius);
    f.field("growth", &EffectProjectile::growth);
    f.field("impact", &EffectProjectile::impact);
}

void EffectProjectile::onEnable() {
    // The scale is taken on the first activation only, since growth leaves the object enlarged
    // when a play ends.
    if (!scaleTaken_) {
        startScale_ = transform().localScale();
        scaleTaken_ = true;
    }
    MagicEffect::onEnable();
    transform().setLocalScale(startScale_);
    struck_.clear();
}

void EffectProjectile::play(float /*dt*/) {
    // Position follows from age instead of adding up steps, so frame rate does not change the
    // path: at speed 20 and age 0.5 it is 10 units along the start facing.
    transform().setLocalPosition(startPosition() + startRotation() * Vec3(0.0f, 0.0f, speed * age()));
    if (growth != 0.0f) {
        // With radius 1.5, growth 3 and age 0.5 the radius is 3, which doubles the scale. The 0.01
        // floors prevent division by zero and a scale of zero or below.
        const float r = std::max(0.01f, radius + growth * age());
        transform().setLocalScale(startScale_ * (r / std::max(radius, 0.01f)));
    }
}

void EffectProjectile::fixedUpdate() {
    PhysicsSystem* physics = world().system<PhysicsSystem>();
    if (!physics || ended()) return;
    const float r = std::max(0.0f, radius + growth * age());
    for (Collider* c : physics->overlapSphere(transform().position(), r, maskOf(layerMask))) {
        // The list holds colliders, not enemies, so an enemy with two colliders can pass the hit
        // rule twice in one flight. The pointers are only compared, never followed.
        if (std::find(struck_.begin(), struck_.end(), c) != struck_.end()) continue;
        struck_.push_back(c);
        // Plays for any collider reached, whether or not the hit rule finds an enemy.
        impact.call(&ParticleEffect::play);
        magicHit(*c, /*byName=*/false);
    }
}

// ---- ray

void EffectRay::describe(Fields<EffectRay>& f) {
    describeShared(f);
    f.field("range", &EffectRay::range);
    f.field("sweepRate", &EffectRay::sweepRate);
    f.field("line", &EffectRay::line);
}

void EffectRay::play(float /*dt*/) {
    // Multiplying on the left turns about the parent's vertical axis, not the ray's own tilted
    // one. A rate of 90 at age 0.5 gives 45 degrees.
    const Quat turn = glm::angleAxis(glm::radians(sweepRate * age()), Vec3(0.0f, 1.0f, 0.0f));
    transform().setLocalRotation(turn * startRotation());
}

// The ray is a beam: it strikes every collider along its length, not only the first, so a
// soldier's own outer colliders do not shield the child colliders the rule looks at.
void EffectRay::fixedUpdate() {
    PhysicsSystem* physics = world().system<PhysicsSystem>();
    if (!physics || ended()) return;
    const Vec3 from = transform().position();
    const Vec3 along = transform().forward();
    line.with([&](LineRenderer& l) {
        // Both end points are world positions, and the line runs the full range whatever it
        // strikes.
        l.useWorldSpace = true;
        l.positions = {from, from + along * range};
    });
    // Nothing remembers earlier hits, so a collider that stays in the beam is passed to the hit
    // rule again on each physics step.
    for (const RaycastHit& hit : physics->raycastAll(from, along, range, maskOf(layerMask)))
        if (hit.collider) magicHit(*hit.collider, /*byName=*/false);
}

// ---- model swap

void EffectModelSwap::describe(Fields<EffectModelSwap>& f) {
    describeShared(f);
    f.field("launch", &EffectModelSwap::launch);
    f.field("model", &EffectModelSwap::model);
    f.field("swap", &EffectModelSwap::swap);
}

void EffectModelSwap::onEnable() {
    // Must come first: the body below takes its position and launch direction from the pose set
    // here.
    MagicEffect::onEnable();
    swapped_ = false;
    model.setActive(true);
    swap.setActive(false);
    if (RigidBody* body = gameObject().getComponent<RigidBody>()) {
        body->movePosition(transform().position());
        // An unrotated start with the default launch gives 10 forward and 10 down.
        body->setVelocity(transform().rotation() * launch);
    }
}

// Back to the start pose at rest, so the next play starts from there.
void EffectModelSwap::onDisable() {
    transform().setLocalPosition(startPosition());
    transform().setLocalRotation(startRotation());
    if (RigidBody* body = gameObject().getComponent<RigidBody>()) body->setVelocity(Vec3(0.0f));
}

void EffectModelSwap::onCollisionEnter(const Collision& c) {
    if (!swapped_) {
        swapped_ = true;
        model.setActive(false);
        swap.setActive(true);
    }
    // The models swap once per play, but every new contact is tested, so an enemy touched after
    // the first one can still die.
    if (c.collider) magicHit(*c.collider, /*byName=*/true);
}

}  // namespace st::game
