// The sound switch: on unpauses all audio and shows musicon, off pauses all audio and shows
// musicoff; each records the choice under "sound" (which nothing reads back).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class sound : public Behaviour {
    ST_COMPONENT(sound)
public:
    ObjectLink musicon;   // shown while sound is on
    ObjectLink musicoff;  // shown while sound is off

    static void describe(Fields<sound>& f) {
        f.field("musicon", &sound::musicon);
        f.field("musicoff", &sound::musicoff);
        f.handler("soundon", &sound::soundon);
        f.handler("soundoff", &sound::soundoff);
    }

    void soundon();
    void soundoff();
};

}  // namespace st::game
