#include "game/level/FlightLanding.h"

namespace st::game {

void FlightLanding::update() {
    const FlyDown* down = descent.get();
    GameManager* gm = level.get();
    if (!down || !gm || !down->buttonpressed || !down->grounded) return;
    // The toggle leaves fly mode only when it is on: the giant's `flying` is written by it alone.
    const PlayerScript* giant = gm->playerScript.get();
    if (giant && giant->flying) gm->flyFunction();
}

}  // namespace st::game
