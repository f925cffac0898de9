// The slow-motion cut onto the lock-on camera "CameraX", as a throw or a disc zone starts it, and
// how it ends. A soldier's disc kill takes it over (it turns "CameraX" off and brings the
// gameplay camera back itself, two seconds later). A cut whose discs are all gone without such a
// kill would otherwise hold the game at 0.2 with "CameraX" on for good, so it ends here: time
// scale 1 (unless a pause or a panel holds it at 0), "CameraX" off, the gameplay camera back.
#pragma once

#include "engine/core/Link.h"

#include <vector>

namespace st {
class World;
}

namespace st::game {

class LockOnCut {
public:
    // The cut began on `camera` with these discs in flight.
    void begin(GameObject& camera, std::vector<ObjectLink> discs);
    // Once a frame: ends the cut when every disc is gone and no disc kill has taken it over.
    void watch(World& world, const ObjectLink& mainCam);
    bool running() const { return running_; }

private:
    ObjectLink camera_;
    std::vector<ObjectLink> discs_;
    bool running_ = false;
};

}  // namespace st::game
