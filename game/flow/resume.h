// The pause panel's resume button (tapped: the game runs again with sound) and, on a win
// dialog, the next-level button (nextlevel: records the progress and returns to the
// level-selection screen).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

#include <string>

namespace st::game {

class resume : public Behaviour {
    ST_COMPONENT(resume)
public:
    ObjectLink pausemenu;   // the pause panel
    std::string levelname;  // the level that follows, stored by nextlevel

    static void describe(Fields<resume>& f) {
        f.field("pausemenu", &resume::pausemenu);
        f.field("levelname", &resume::levelname);
        f.handler("nextlevel", &resume::nextlevel);
    }

    void onTap() override;
    // Cue, clock running, "savedlevel" = levelname when that opens more levels than the stored
    // value (progress never moves back), then the level-selection screen.
    void nextlevel();
};

}  // namespace st::game
