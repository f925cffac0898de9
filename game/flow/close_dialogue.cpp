/*
 * Deactivates the linked panel rather than destroying it, so it can reopen.
 */
#include "game/flow/close_dialogue.h"

#include "game/flow/FlowSteps.h"

namespace st::game {

void close_dialogue::onTap() {
    flow::buttonCue();
    dialogbox.setActive(false);
}

}  // namespace st::game
