// The feedback button: the cue, then the feedback panel shown.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class feedback : public Behaviour {
    ST_COMPONENT(feedback)
public:
    ObjectLink Feedback;  // the feedback panel

    static void describe(Fields<feedback>& f) { f.field("Feedback", &feedback::Feedback); }

    void onTap() override;
};

}  // namespace st::game
