/*
 * The tap freezes the game clock and all audio, and both stay so until another script restores
 * them.
 */
#include "game/flow/Pause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/flow/FlowSteps.h"

namespace st::game {

void Pause::onTap() {
    flow::buttonCue();
    world().setTimeScale(0.0f);
    setAudioPaused(world(), true);
    pausemenu.setActive(true);
}

}  // namespace st::game
