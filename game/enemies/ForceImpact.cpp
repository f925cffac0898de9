/*
 * Makes a street prop react to giant blows and discs. Both contact handlers filter by tag and lead
 * to impact, which plays the burst, blackens the body, pushes it and schedules Destroy. The links
 * and the original colour gathered in start are what these steps work on.
 */
#include "game/enemies/ForceImpact.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/Knockback.h"
#include "game/level/PlayerScript.h"
#include "game/shared/Names.h"

namespace st::game {

namespace {
const Vec3 kUpward(0.0f, 1.0f, 0.0f);
const Color kBurntBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kGoneAfter = 3.0f;  // seconds of game clock from an impact
}  // namespace

void ForceImpact::describe(Fields<ForceImpact>& f) {
    f.field("par", &ForceImpact::par);
    f.field("rigi", &ForceImpact::rigi);
    f.field("force", &ForceImpact::force);
    f.field("UpForce", &ForceImpact::UpForce);
    f.field("target", &ForceImpact::target);
    f.field("mat", &ForceImpact::mat);
    f.field("brutestates", &ForceImpact::brutestates);
    f.field("bruteAnim", &ForceImpact::bruteAnim);
    f.field("player", &ForceImpact::player);
    f.field("character", &ForceImpact::character);
    f.field("carColor", &ForceImpact::carColor);
    f.handler("Destroy", &ForceImpact::Destroy);
}

void ForceImpact::start() {
    character = world().findWithTag(tags::Player);
    rigi.set(gameObject().getComponent<RigidBody>());
    par.set(gameObject().getComponent<ParticleEffect>());
    // Must be read before the first impact: taken later, it would record the burnt black, and
    // Destroy would restore that.
    if (MeshRenderer* r = mat.getComponent<MeshRenderer>()) carColor = r->color();
}

void ForceImpact::onTriggerEnter(Collider& other) {
    const GameObject& striker = other.gameObject();
    // A blow passes true because the giant's facing gives it a direction; a disc passes false and
    // only throws the prop upward.
    if (striker.hasTag(tags::Punch) || striker.hasTag(tags::Kick)) impact(true);
}

void ForceImpact::onCollisionEnter(const Collision& c) {
    if (c.otherTag() == tags::Spinner) impact(false);
}

void ForceImpact::impact(bool alongFacing) {
    par.call(&ParticleEffect::play);
    if (MeshRenderer* r = mat.getComponent<MeshRenderer>()) r->setColor(kBurntBlack);
    pushOnce(rigi, kUpward, UpForce);
    Vec3 facing;
    if (alongFacing && facingOf(character, facing)) pushOnce(rigi, facing, force);
    // Each impact starts its own countdown, so the earliest one decides: with impacts at 0 s and 1
    // s, the prop goes at 3 s, not 4 s.
    invoke("Destroy", kGoneAfter);
}

// Deactivates the object without deleting it; the colour is put back so that the prop would not
// appear burnt if activated again.
void ForceImpact::Destroy() {
    gameObject().setActive(false);
    if (MeshRenderer* r = mat.getComponent<MeshRenderer>()) r->setColor(carColor);
}

}  // namespace st::game
