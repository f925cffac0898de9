/*
 * Derives two conditions from the giant on each frame, flying and airborne, and touches the
 * controls only when one of them changes. The look before the change is saved on the way up and
 * put back on the way down. Only the height text is refreshed throughout a flight.
 */
#include "game/level/FlightFeedback.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Joystick.h"
#include "game/level/PlayerScript.h"

#include <cmath>
#include <string>

namespace st::game {

// The ray starts 0.5 above the feet so that it does not begin inside the ground, and that lift is
// taken off again: a hit at 12.5 gives 12. With no hit within 1000 units, the feet's world y is
// used, never below 0.
float FlightFeedback::heightAboveGround() const {
    const GameObject* g = giant.get();
    if (!g) return 0.0f;
    const Vec3 feet = g->transform().position();
    RaycastHit hit;
    if (PhysicsSystem* physics = physicsOf(world());
        physics && physics->raycast(feet + Vec3(0.0f, 0.5f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 1000.0f,
                                    static_cast<uint32_t>(groundLayers), &hit))
        return std::max(0.0f, hit.distance - 0.5f);
    return std::max(0.0f, feet.y);
}

void FlightFeedback::update() {
    const GameObject* g = giant.get();
    const PlayerScript* form = g ? g->getComponent<PlayerScript>() : nullptr;
    const CharacterController* cc = g ? g->getComponent<CharacterController>() : nullptr;
    const bool flying = form && form->flying && !form->isDead();
    const bool airborne = flying || (cc && !cc->isGrounded());

    // Saving on the change alone matters: a second save while airborne would record the disabled
    // state as the one to restore.
    if (airborne != airborne_) {
        if (Button* b = formSwitch.get()) {
            if (airborne) {
                switchWas_ = b->interactable;
                b->interactable = false;
            } else {
                b->interactable = switchWas_;
            }
        }
        airborne_ = airborne;
    }
    if (flying != flying_) {
        if (Image* i = stick.get()) {
            if (flying) {
                // An alpha of 0.8 becomes 0.28 at the default stickDim and returns to 0.8 on
                // leaving flight. The initial -1 marks that nothing has been saved yet.
                stickAlpha_ = i->color.a;
                i->color.a *= stickDim;
            } else if (stickAlpha_ >= 0.0f) {
                i->color.a = stickAlpha_;
            }
            // Off in flight: drawn as a faint disc without its knob, and a finger on it does nothing.
            if (auto* j = i->gameObject().getComponent<Joystick>()) j->setEnabled(!flying);
        }
        if (GameObject* label = heightLabel.gameObject()) label->setActive(flying);
        flying_ = flying;
    }
    if (flying)
        if (Text* t = heightLabel.get()) {
            const std::string text = "HEIGHT " + std::to_string(static_cast<int>(std::lround(heightAboveGround()))) + " m";
            if (t->text != text) t->text = text;
        }
}

}  // namespace st::game
