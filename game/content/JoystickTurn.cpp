/*
 * Each update turns the object by axis value times turnRate times frame time, unless a state list
 * is set and the animator is absent or plays an unlisted state.
 */
#include "game/content/JoystickTurn.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

#include <algorithm>

namespace st::game {

void JoystickTurn::update() {
    const float h = world().input().getAxis(axis);
    if (h == 0.0f) return;
    if (!states.empty()) {
        const Animator* a = gameObject().getComponent<Animator>();
        if (!a) return;
        const std::string& now = a->currentStateName();
        if (std::find(states.begin(), states.end(), now) == states.end()) return;
    }
    transform().rotate(Vec3(0.0f, h * turnRate * deltaTime(), 0.0f), Space::World);
}

}  // namespace st::game
