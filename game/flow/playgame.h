// The main menu's play button: starts the clock on the menu's first frame; tapped, it hides the
// banner and opens the level-selection screen.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st::game {

class playgame : public Behaviour {
    ST_COMPONENT(playgame)
public:
    static void describe(Fields<playgame>& f) { f.handler("loadMainMenu", &playgame::loadMainMenu); }

    void start() override;
    void onTap() override;
    void loadMainMenu();
};

}  // namespace st::game
