// The lock over a level the player has not reached: a tap on it shakes it from side to side for
// a moment (on real time, so also while the game clock stands) and plays the lock's sound through
// the scene's audio manager, saying "not yet" rather than nothing at all. Its button's click
// calls `shake`.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <string>

namespace st::game {

class LockedLevel : public Behaviour {
    ST_COMPONENT(LockedLevel)
public:
    float amplitude = 12.0f;  // canvas units of the widest swing
    float seconds = 0.35f;    // how long the shake lasts
    float swings = 4.0f;      // to-and-fro swings in that time
    std::string sound;        // clip played on a tap; empty: none

    static void describe(Fields<LockedLevel>& f) {
        f.field("amplitude", &LockedLevel::amplitude);
        f.field("seconds", &LockedLevel::seconds);
        f.field("swings", &LockedLevel::swings);
        f.field("sound", &LockedLevel::sound);
        f.handler("shake", &LockedLevel::shake);
    }

    void shake();
    void update() override;

private:
    Vec2 rest_{0.0f};
    float left_ = 0.0f;  // real seconds of shaking left
};

}  // namespace st::game
