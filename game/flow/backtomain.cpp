/*
 * Confirming the exit only requests the main-menu scene; nothing is saved here.
 */
#include "game/flow/backtomain.h"

#include "game/flow/FlowSteps.h"
#include "game/shared/Names.h"

namespace st::game {

void backtomain::yes() { flow::loadScene(world(), scenes::MainMenu); }

}  // namespace st::game
