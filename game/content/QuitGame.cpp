/*
 * Passes the quit handler's call on as the world's exit request.
 */
#include "game/content/QuitGame.h"

#include "engine/core/World.h"

namespace st::game {

void QuitGame::quit() { world().requestExit(); }

}  // namespace st::game
