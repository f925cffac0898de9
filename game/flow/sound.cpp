/*
 * Each handler keeps three things in step: the stored choice (1 or 0), the audio pause and which
 * of the two objects is shown.
 */
#include "game/flow/sound.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "game/flow/FlowSteps.h"
#include "game/shared/Names.h"

namespace st::game {

namespace {
// Without a settings store the choice is not recorded, but the switch still changes the audio and
// its pictures.
void storeSound(World& world, int value) {
    if (Settings* store = settingsStore(world)) store->setInt(std::string(keys::sound), value);
}
}  // namespace

void sound::soundon() {
    storeSound(world(), 1);
    setAudioPaused(world(), false);
    musicon.setActive(true);
    musicoff.setActive(false);
    flow::buttonCue();
}

void sound::soundoff() {
    storeSound(world(), 0);
    setAudioPaused(world(), true);
    musicon.setActive(false);
    musicoff.setActive(true);
    flow::buttonCue();
}

}  // namespace st::game
