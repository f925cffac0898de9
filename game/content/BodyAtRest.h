// On an enemy whose death clip raises "settle": from then on its path-finding no longer steers
// the fallen body after the player (its NavFollow and agent are switched off).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st::game {

class BodyAtRest : public Behaviour {
    ST_COMPONENT(BodyAtRest)
public:
    static void describe(Fields<BodyAtRest>& f) { f.handler("settle", &BodyAtRest::settle); }

    void settle();
};

}  // namespace st::game
