// A level button of the level-selection screen: tapping it records the level for the loading
// screen ("leveltoloadz"), lets the go button work and highlights this level alone.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

#include <string>

namespace st::game {

class level_selection : public Behaviour {
    ST_COMPONENT(level_selection)
public:
    std::string levelname;  // "Level1" … "Level10"

    static void describe(Fields<level_selection>& f) { f.field("levelname", &level_selection::levelname); }

    void onTap() override;

private:
    Routine LoadingPage();
};

}  // namespace st::game
