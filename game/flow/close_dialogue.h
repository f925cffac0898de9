// A dialog's close button: the cue, then the dialog hidden.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

namespace st::game {

class close_dialogue : public Behaviour {
    ST_COMPONENT(close_dialogue)
public:
    ObjectLink dialogbox;  // the panel this button closes

    static void describe(Fields<close_dialogue>& f) { f.field("dialogbox", &close_dialogue::dialogbox); }

    void onTap() override;
};

}  // namespace st::game
