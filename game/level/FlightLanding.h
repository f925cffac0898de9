// Brings a flight that the descend control has lowered to the ground to its end: while the
// control is held and its probe has found a floor close below the flying giant, fly mode ends as
// at a second press of the fly control. The giant then drops the last metres under its own
// weight and lands (the landing state, its crack, the ground controls back).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "game/level/FlyDown.h"
#include "game/level/GameManager.h"

namespace st::game {

class FlightLanding : public Behaviour {
    ST_COMPONENT(FlightLanding)
public:
    ComponentLink<FlyDown> descent;    // the descend control's behaviour (held, probe)
    ComponentLink<GameManager> level;  // the level controller, whose fly toggle ends the flight

    static void describe(Fields<FlightLanding>& f) {
        f.field("descent", &FlightLanding::descent);
        f.field("level", &FlightLanding::level);
    }

    void update() override;
};

}  // namespace st::game
