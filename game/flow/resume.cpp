/*
 * Leaves a pause or a finished level with the clock running again. Progress is written before
 * level selection loads, because that screen reads it only once, on start.
 */
#include "game/flow/resume.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "game/flow/FlowSteps.h"
#include "game/flow/LevelProgress.h"
#include "game/shared/Names.h"

namespace st::game {

void resume::onTap() {
    flow::buttonCue();
    world().setTimeScale(1.0f);
    setAudioPaused(world(), false);
    pausemenu.setActive(false);
}

void resume::nextlevel() {
    flow::buttonCue();
    world().setTimeScale(1.0f);
    if (Settings* store = settingsStore(world())) {
        const std::string key(keys::savedlevel);
        // With "Level5" stored, replaying an earlier level whose levelname is "Level3" leaves the
        // stored value alone.
        if (flow::opensMoreThan(levelname, store->getString(key, ""))) store->setString(key, levelname);
    }
    flow::loadScene(world(), scenes::LevelSelection);
}

}  // namespace st::game
