/*
 * Activates the linked panel on a tap; closing it is left to other code.
 */
#include "game/flow/feedback.h"

#include "game/flow/FlowSteps.h"

namespace st::game {

void feedback::onTap() {
    flow::buttonCue();
    Feedback.setActive(true);
}

}  // namespace st::game
