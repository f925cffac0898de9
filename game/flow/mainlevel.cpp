/*
 * Lifts both halves of a pause, audio and clock, before the advert and the scene change are
 * requested.
 */
#include "game/flow/mainlevel.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/flow/FlowSteps.h"
#include "game/shared/Names.h"

namespace st::game {

void mainlevel::onTap() {
    setAudioPaused(world(), false);
    world().setTimeScale(1.0f);
    flow::buttonCue();
    flow::showAdvert(2);
    flow::loadScene(world(), scenes::MainMenu);
}

}  // namespace st::game
