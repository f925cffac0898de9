/*
 * Asks the animator for a throw and, when the Throw handler runs, spawns one disc and pushes it
 * off; unlike the giant form's throw, it keeps no count of discs.
 */
#include "game/level/SpinnerThrow.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Knockback.h"

namespace st::game {

void SpinnerThrow::describe(Fields<SpinnerThrow>& f) {
    f.field("spinner", &SpinnerThrow::spinner);
    f.field("shootSpeed", &SpinnerThrow::shootSpeed);
    f.field("Captain", &SpinnerThrow::Captain);
    f.field("anim", &SpinnerThrow::anim);
    f.handler("animate", &SpinnerThrow::animate);
    f.handler("Throw", &SpinnerThrow::Throw);
    f.handler("Throw2", &SpinnerThrow::Throw2);
}

void SpinnerThrow::animate() { anim.call(&Animator::setTrigger, "Throw"); }

void SpinnerThrow::Throw() {
    // Position, rotation and push direction all come from Captain, so the disc flies where Captain
    // faces, not where this object does.
    GameObject* from = Captain.get();
    if (!from) return;
    if (GameObject* disc = world().spawn(spinner, from->transform().position(), from->transform().rotation()))
        pushOnce(ComponentLink<RigidBody>(disc->getComponent<RigidBody>()), from->transform().forward(), shootSpeed);
}

void SpinnerThrow::Throw2() { debugLog("Throw"); }

}  // namespace st::game
