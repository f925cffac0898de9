/*
 * Reloads whichever scene is active, by its name, after lifting the pause, so the button is not
 * tied to one level.
 */
#include "game/flow/restartlevel.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/flow/FlowSteps.h"

namespace st::game {

void restartlevel::onTap() {
    flow::buttonCue();
    flow::showAdvert(2);
    setAudioPaused(world(), false);
    world().setTimeScale(1.0f);
    flow::loadScene(world(), flow::activeSceneName(world()));
}

}  // namespace st::game
