// Sends the path-finding agent on its object to the player every frame, for as long as it is
// enabled (the brute's detection switches it on while chasing and off while punching).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st::game {

class NavFollow : public Behaviour {
    ST_COMPONENT(NavFollow)
public:
    ObjectLink Player;  // the object tagged "Player", looked up every frame

    static void describe(Fields<NavFollow>& f) { f.field("Player", &NavFollow::Player); }

    void update() override;
};

}  // namespace st::game
