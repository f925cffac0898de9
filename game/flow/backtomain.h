// The exit-confirmation dialog: back shows it, no hides it, yes goes to the main menu (leaving
// the clock and the audio pause as they are).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class backtomain : public Behaviour {
    ST_COMPONENT(backtomain)
public:
    ObjectLink exitGUI;  // the exit-confirmation panel

    static void describe(Fields<backtomain>& f) {
        f.field("exitGUI", &backtomain::exitGUI);
        f.handler("back", &backtomain::back);
        f.handler("no", &backtomain::no);
        f.handler("yes", &backtomain::yes);
    }

    void back() { exitGUI.setActive(true); }
    void no() { exitGUI.setActive(false); }
    void yes();
};

}  // namespace st::game
