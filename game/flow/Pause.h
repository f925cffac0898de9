// A level's pause button: stops the clock and all sound and shows the pause panel.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class Pause : public Behaviour {
    ST_COMPONENT(Pause)
public:
    ObjectLink pausemenu;  // the pause panel

    static void describe(Fields<Pause>& f) { f.field("pausemenu", &Pause::pausemenu); }

    void onTap() override;
};

}  // namespace st::game
