// The more-games button: the cue, then the store link opened.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

#include <string>

namespace st::game {

class moreapps : public Behaviour {
    ST_COMPONENT(moreapps)
public:
    std::string store;  // the store link; empty opens nothing

    static void describe(Fields<moreapps>& f) { f.field("store", &moreapps::store); }

    void onTap() override;
};

}  // namespace st::game
