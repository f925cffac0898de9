/*
 * Swaps the player between giant and human by deactivating one object and activating the other at
 * the same spot. Which form is out is read from the giant's active state, not stored, and the
 * controls and health displays follow it at start and after each exchange.
 */
#include "game/content/FormSwitch.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/level/HumanScript.h"
#include "game/level/PlayerScript.h"

#include <cmath>

namespace st::game {

bool FormSwitch::giantOut() const {
    const GameObject* g = giant.get();
    return g && g->activeInHierarchy();
}

void FormSwitch::showFormUi(bool giantIsOut) {
    giantControls.setActive(giantIsOut);
    giantHealth.setActive(giantIsOut);
    humanControls.setActive(!giantIsOut);
    humanHealth.setActive(!giantIsOut);
}

void FormSwitch::start() { showFormUi(giantOut()); }

// The giant must be alive, not flying and grounded; the human need only be alive.
bool FormSwitch::mayLeave(const GameObject& form) const {
    if (const PlayerScript* p = form.getComponent<PlayerScript>()) {
        if (p->isDead() || p->flying) return false;
        const CharacterController* cc = form.getComponent<CharacterController>();
        if (cc && !cc->isGrounded()) return false;
    }
    if (const HumanScript* h = form.getComponent<HumanScript>(); h && h->isDead()) return false;
    return true;
}

bool FormSwitch::roomForGiant(const Vec3& feet, const GameObject& ignore) const {
    PhysicsSystem* physics = physicsOf(world());
    if (!physics) return true;
    const float r = giantRadius;
    // Three spheres cover the body's height. With radius 1 and height 4 the centres lie at 1.3, 2
    // and 3: the lowest starts 0.3 above the feet, clearing level ground, and the highest ends at
    // 4.
    for (float y : {r + 0.3f, giantHeight * 0.5f, giantHeight - r}) {
        for (Collider* c : physics->overlapSphere(feet + Vec3(0.0f, y, 0.0f), r, static_cast<uint32_t>(roomLayers))) {
            if (c->isTrigger()) continue;
            const GameObject& o = c->gameObject();
            // The departing form still stands here, so its own colliders must not count as
            // obstacles.
            if (&o == &ignore || o.transform().isChildOf(ignore.transform())) continue;
            return false;
        }
    }
    return true;
}

void FormSwitch::exchange() {
    GameObject* g = giant.get();
    GameObject* h = human.get();
    if (!g || !h || world().timeScale() == 0.0f) return;
    const bool fromGiant = giantOut();
    GameObject& from = fromGiant ? *g : *h;
    GameObject& to = fromGiant ? *h : *g;
    if (!from.activeInHierarchy() || !mayLeave(from)) return;
    const Vec3 feet = from.transform().position();
    if (!fromGiant && !roomForGiant(feet, from)) {
        debugLog("FormSwitch: no room for the giant here");
        return;
    }
    const Vec3 ahead = from.transform().forward();
    // Keeps the heading and drops any tilt: facing +X gives 90 degrees, +Z gives 0.
    const float yaw = glm::degrees(std::atan2(ahead.x, ahead.z));
    to.transform().setPosition(feet);
    to.transform().setRotation(quatFromEuler(Vec3(0.0f, yaw, 0.0f)));
    // The old form goes first, so the two are not active together on the same spot.
    from.setActive(false);
    to.setActive(true);
    // Clears any speed the body had left, so the new form starts at rest.
    if (RigidBody* body = to.getComponent<RigidBody>()) body->setVelocity(Vec3(0.0f));
    showFormUi(!fromGiant);
    debugLog("FormSwitch: " + to.name() + " out");
}

}  // namespace st::game
