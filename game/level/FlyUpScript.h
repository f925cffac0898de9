// While the rise control is held, lifts the flying body at a fixed rate up to a ceiling
// (a local height of 75; the last step may end above it).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class FlyUpScript : public Behaviour {
    ST_COMPONENT(FlyUpScript)
public:
    bool buttonpressed = false;  // the rise control is held
    ObjectLink tron;             // the body that flies (its transform is moved)
    float upSpeed = 100.0f;      // units per second

    static void describe(Fields<FlyUpScript>& f) {
        f.field("buttonpressed", &FlyUpScript::buttonpressed);
        f.field("tron", &FlyUpScript::tron);
        f.field("upSpeed", &FlyUpScript::upSpeed);
        f.handler("buttonpress", &FlyUpScript::buttonpress);
        f.handler("buttonpressN", &FlyUpScript::buttonpressN);
    }

    // The control's press and release events; their event data is not used.
    void buttonpress() { buttonpressed = true; }
    void buttonpressN() { buttonpressed = false; }

    void update() override;
};

}  // namespace st::game
