// What the giant's controls say about flight: while the giant is off the ground the form switch
// is greyed (it cannot act there), while it flies the stick is dimmed and switched off (steering
// does nothing in flight) and a label shows its height above the ground below it. On the ground all is as it was.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace st::game {

class FlightFeedback : public Behaviour {
    ST_COMPONENT(FlightFeedback)
public:
    ObjectLink giant;                  // the giant form (its PlayerScript and character controller)
    ComponentLink<Image> stick;        // the joystick's picture
    ComponentLink<Button> formSwitch;  // the switch to the other form, where the level has one
    ComponentLink<Text> heightLabel;   // shown while flying
    int groundLayers = 1;              // what the height is measured down to (Default: ground, roofs)
    float stickDim = 0.35f;            // share of its alpha the stick keeps in flight

    static void describe(Fields<FlightFeedback>& f) {
        f.field("giant", &FlightFeedback::giant);
        f.field("stick", &FlightFeedback::stick);
        f.field("formSwitch", &FlightFeedback::formSwitch);
        f.field("heightLabel", &FlightFeedback::heightLabel);
        f.field("groundLayers", &FlightFeedback::groundLayers);
        f.field("stickDim", &FlightFeedback::stickDim);
    }

    void update() override;
    // Metres from the giant's feet down to the ground under it.
    float heightAboveGround() const;

private:
    bool airborne_ = false, flying_ = false;
    float stickAlpha_ = -1.0f;
    bool switchWas_ = true;
};

}  // namespace st::game
