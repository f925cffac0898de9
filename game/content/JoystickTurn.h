// Turns its object about the world's up axis with a joystick axis while its animator plays one of
// the listed states: the giant steering as it runs, the human form turning as it walks. (The
// forms' own behaviours only turn the stick into animation flags.)
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace st::game {

class JoystickTurn : public Behaviour {
    ST_COMPONENT(JoystickTurn)
public:
    float turnRate = 90.0f;              // degrees per second at full deflection
    std::string axis = "Horizontal";
    std::vector<std::string> states;     // animator states it turns in; empty: always

    static void describe(Fields<JoystickTurn>& f) {
        f.field("turnRate", &JoystickTurn::turnRate);
        f.field("axis", &JoystickTurn::axis);
        f.field("states", &JoystickTurn::states);
    }

    void update() override;
};

}  // namespace st::game
