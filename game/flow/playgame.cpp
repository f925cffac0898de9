/*
 * Sets the clock to normal speed as the menu starts, because backtomain can leave a level with it
 * still stopped.
 */
#include "game/flow/playgame.h"

#include "engine/core/World.h"
#include "game/flow/FlowSteps.h"
#include "game/shared/Names.h"

namespace st::game {

void playgame::start() { world().setTimeScale(1.0f); }

void playgame::onTap() {
    flow::buttonCue();
    flow::hideBanner();
    flow::loadScene(world(), scenes::LevelSelection);
}

void playgame::loadMainMenu() { flow::loadScene(world(), scenes::MainMenu); }

}  // namespace st::game
