/*
 * The cue is given on every tap, but a link is opened only when one is configured.
 */
#include "game/flow/moreapps.h"

#include "engine/core/World.h"
#include "engine/platform/LinkOpener.h"
#include "game/flow/FlowSteps.h"

namespace st::game {

void moreapps::onTap() {
    flow::buttonCue();
    if (!store.empty()) openLink(world(), store);
}

}  // namespace st::game
