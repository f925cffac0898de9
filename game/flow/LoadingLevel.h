// The fixed-delay loader: loads the first level four seconds after its first frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace st::game {

class LoadingLevel : public Behaviour {
    ST_COMPONENT(LoadingLevel)
public:
    static void describe(Fields<LoadingLevel>& f) { f.handler("load", &LoadingLevel::load); }

    void start() override { invoke("load", 4.0f); }

private:
    void load();
};

}  // namespace st::game
