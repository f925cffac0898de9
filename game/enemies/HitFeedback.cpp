/*
 * Shows that a blow landed. showHit makes the victim flash, sets off the striker's sparks near the
 * victim's chest and, on a kill, shakes the active third-person cameras. BodyFlash holds the flash
 * colour for a set time, then its update puts the resting colour back.
 */
#include "game/enemies/HitFeedback.h"

#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"
#include "game/content/ThirdPersonCamera.h"
#include "game/level/PlayerScript.h"

namespace st::game {

namespace {

constexpr float kChestHeight = 1.1f;  // metres above a soldier's feet where blows meet it
constexpr float kTowardsStriker = 0.5f;
constexpr float kKillShake = 0.6f;    // metres

// The body's own renderer is preferred; a child's is the fallback for a model set below it.
MeshRenderer* modelOf(GameObject& body) {
    if (auto* m = body.getComponent<MeshRenderer>()) return m;
    return body.getComponentInChildren<MeshRenderer>();
}

// The giant's sparks go off at the point of contact, in front of the struck body's chest.
void sparksAt(const GameObject& striker, const Vec3& point) {
    PlayerScript* form = striker.getComponentInParent<PlayerScript>();
    if (!form) return;
    for (const ComponentLink<ParticleEffect>* link : {&form->par1, &form->par2}) {
        ParticleEffect* fx = link->get();
        if (!fx) continue;
        fx->transform().setPosition(point);
        fx->stop();  // a burst still going starts again here
        fx->play();
    }
}

}  // namespace

void BodyFlash::flash() {
    // The resting colour is read only when no flash is running. A second hit during a flash just
    // restarts the time; reading then would store the flash colour as the resting one.
    if (left_ <= 0.0f) {
        MeshRenderer* m = modelOf(gameObject());
        if (!m) return;
        model_ = m;
        rest_ = m->color();
    }
    left_ = seconds;
    model_.call(&MeshRenderer::setColor, flashColor);
}

void BodyFlash::update() {
    if (left_ <= 0.0f) return;
    left_ -= deltaTime();
    // Runs once per flash, in the frame where the time left reaches zero or below.
    if (left_ <= 0.0f) model_.call(&MeshRenderer::setColor, rest_);
}

void showHit(GameObject& victim, const GameObject& striker, bool kill) {
    BodyFlash* flash = victim.getComponent<BodyFlash>();
    // Added on the first hit and found again on later ones, so the running flash and its stored
    // colour carry over.
    if (!flash) flash = &victim.addComponent<BodyFlash>();
    flash->flash();

    const Vec3 chest = victim.transform().position() + Vec3(0.0f, kChestHeight, 0.0f);
    Vec3 towards = striker.transform().position() - chest;
    // Dropping the height difference keeps the sparks at chest level however tall the striker is.
    towards.y = 0.0f;
    const float d = glm::length(towards);
    // The sparks sit 0.5 m towards the striker, but never beyond it: at a distance of 2 m they are
    // 0.5 m out, at 0.3 m they are 0.3 m out. Below 1e-3 the chest point is used, which avoids
    // dividing by zero.
    sparksAt(striker, d > 1e-3f ? chest + towards / d * std::min(kTowardsStriker, d) : chest);

    if (!kill || !victim.world()) return;
    for (ThirdPersonCamera* cam : victim.world()->allOfType<ThirdPersonCamera>())
        if (cam->isActiveAndEnabled()) cam->shake(kKillShake);
}

}  // namespace st::game
