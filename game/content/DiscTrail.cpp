/*
 * Each update turns the model, puts the current position at the front of the trail and drops the
 * oldest beyond the limit, which is at least two.
 */
#include "game/content/DiscTrail.h"

#include "engine/core/World.h"

#include <algorithm>

namespace st::game {

void DiscTrail::update() {
    if (GameObject* m = model.get()) m->transform().rotate(Vec3(0.0f, spin * deltaTime(), 0.0f));
    trail_.push_front(transform().position());
    while (static_cast<int>(trail_.size()) > std::max(points, 2)) trail_.pop_back();
    line.with([this](LineRenderer& l) {
        // The stored points are world positions, so the line must not add the object's own
        // movement.
        l.useWorldSpace = true;
        l.positions.assign(trail_.begin(), trail_.end());
    });
}

}  // namespace st::game
