// The desktop Quit control: asks the program to end (the window closes at the end of the frame).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st::game {

class QuitGame : public Behaviour {
    ST_COMPONENT(QuitGame)
public:
    static void describe(Fields<QuitGame>& f) { f.handler("quit", &QuitGame::quit); }

    void quit();
};

}  // namespace st::game
