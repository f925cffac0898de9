// The floor under a level below which things are taken away: every so often, anything with a
// body or a character controller that has fallen below floorHeight is removed, except a player
// form, which is put back at the respawn point. (The district's invisible walls keep things
// from leaving sideways.)
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class WorldBounds : public Behaviour {
    ST_COMPONENT(WorldBounds)
public:
    float floorHeight = -30.0f;   // world height below which things are removed
    float checkInterval = 0.5f;   // seconds of game clock between checks
    ObjectLink respawn;           // where a fallen player form is put back; empty: this object

    static void describe(Fields<WorldBounds>& f) {
        f.field("floorHeight", &WorldBounds::floorHeight);
        f.field("checkInterval", &WorldBounds::checkInterval);
        f.field("respawn", &WorldBounds::respawn);
        f.handler("check", &WorldBounds::check);
    }

    void start() override;
    // One check: removes or puts back what has fallen below the floor.
    void check();
};

}  // namespace st::game
