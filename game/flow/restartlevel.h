// A level's restart button: an advert of kind 2, sound and clock back on, the current scene
// loaded again.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st::game {

class restartlevel : public Behaviour {
    ST_COMPONENT(restartlevel)
public:
    static void describe(Fields<restartlevel>&) {}

    void onTap() override;
};

}  // namespace st::game
