/*
 * Loads the first entry of scenes::Levels when the delayed call fires.
 */
#include "game/flow/LoadingLevel.h"

#include "game/flow/FlowSteps.h"
#include "game/shared/Names.h"

namespace st::game {

void LoadingLevel::load() { flow::loadScene(world(), scenes::Levels[0]); }

}  // namespace st::game
