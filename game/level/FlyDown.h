// While the descend control is held, lowers the flying body at a fixed rate down to a local
// height of -40, and not at all while a short probe below it finds a surface tagged "Floor".
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class FlyDown : public Behaviour {
    ST_COMPONENT(FlyDown)
public:
    bool buttonpressed = false;  // the descend control is held
    ObjectLink tron;             // the body that flies (its transform is moved)
    float downSpeed = 100.0f;    // units per second
    float rayheight = 2.0f;      // length of the ground probe
    bool grounded = false;       // this frame's probe found a "Floor"
    ObjectLink groundCheck;      // not read

    static void describe(Fields<FlyDown>& f) {
        f.field("buttonpressed", &FlyDown::buttonpressed);
        f.field("tron", &FlyDown::tron);
        f.field("downSpeed", &FlyDown::downSpeed);
        f.field("rayheight", &FlyDown::rayheight);
        f.field("grounded", &FlyDown::grounded);
        f.field("groundCheck", &FlyDown::groundCheck);
        f.handler("buttonpress", &FlyDown::buttonpress);
        f.handler("buttonpressN", &FlyDown::buttonpressN);
    }

    // The control's press and release events; their event data is not used.
    void buttonpress() { buttonpressed = true; }
    void buttonpressN() { buttonpressed = false; }

    void update() override;  // probe, then sink
};

}  // namespace st::game
