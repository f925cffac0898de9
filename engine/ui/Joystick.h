// The on-screen stick: a drag area whose pointer offset from its centre, up to handleRange of
// its half size, sets the input axes (by default "Horizontal" and "Vertical", -1..1, up is
// positive). Letting go, or the stick switching off, puts both axes back to 0.
#pragma once

#include "engine/core/Fields.h"

#include <string>

namespace st {

class Joystick : public Component {
    ST_COMPONENT(Joystick)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float handleRange = 1.0f;  // full deflection at this fraction of the area's half size
    float deadZone = 0.0f;     // deflections below this read as 0

    static void describe(Fields<Joystick>& f) {
        f.field("horizontalAxis", &Joystick::horizontalAxis);
        f.field("verticalAxis", &Joystick::verticalAxis);
        f.field("handleRange", &Joystick::handleRange);
        f.field("deadZone", &Joystick::deadZone);
    }

    // Deflection -1..1 on each axis, within the unit circle.
    Vec2 value() const { return value_; }
    bool held() const { return held_; }
    // Sets the deflection (clamped to the unit circle) and the axes.
    void drag(const Vec2& deflection);
    // The stick goes back to the middle.
    void release();

    void onDisable() override;

private:
    Vec2 value_{0.0f};
    bool held_ = false;
};

}  // namespace st
