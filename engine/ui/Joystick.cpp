/*
 * Turns a pointer deflection into two input axes and zeroes them when a held stick is let go.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/World.h"

namespace st {

void Joystick::drag(const Vec2& deflection) {
    Vec2 d = deflection;
    const float len = glm::length(d);
    if (!(len == len)) d = Vec2(0.0f);  // NaN
    else if (len > 1.0f) d /= len;
    if (glm::length(d) < deadZone) d = Vec2(0.0f);
    value_ = d;
    held_ = true;
    if (!inWorld()) return;
    world().input().setAxis(horizontalAxis, d.x);
    world().input().setAxis(verticalAxis, d.y);
}

void Joystick::release() {
    const bool wasHeld = held_;
    held_ = false;
    value_ = Vec2(0.0f);
    // A stick that was not held leaves the axes alone, so disabling an idle one does not wipe what
    // the keys have set.
    if (!wasHeld || !inWorld()) return;
    world().input().setAxis(horizontalAxis, 0.0f);
    world().input().setAxis(verticalAxis, 0.0f);
}

void Joystick::onDisable() { release(); }

}  // namespace st
