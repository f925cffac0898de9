// A level's home button: sound and clock back on, an advert of kind 2, the main menu.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st::game {

class mainlevel : public Behaviour {
    ST_COMPONENT(mainlevel)
public:
    static void describe(Fields<mainlevel>&) {}

    void onTap() override;
};

}  // namespace st::game
