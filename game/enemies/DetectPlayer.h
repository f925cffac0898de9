// The melee soldier's detection volume: in range it sets the animation trigger "Punch", whose
// clip switches the soldier's punch volume on and off.
#pragma once

#include "game/enemies/SoldierDetection.h"

namespace st::game {

class DetectPlayer : public SoldierDetection {
    ST_COMPONENT(DetectPlayer)
public:
    static void describe(Fields<DetectPlayer>& f) {
        f.field("anim", &DetectPlayer::anim);
        f.field("nav", &DetectPlayer::nav);
        f.field("navFollow", &DetectPlayer::navFollow);
        f.field("enemy", &DetectPlayer::enemy);
        f.field("player", &DetectPlayer::player);
        f.field("distance", &DetectPlayer::distance);
        f.field("distancemin", &DetectPlayer::distancemin);
        f.field("enemyScript", &DetectPlayer::enemyScript);
        f.field("random", &DetectPlayer::random);
        f.field("speed", &DetectPlayer::speed);
        f.field("captain", &DetectPlayer::captain);
        f.field("cc", &DetectPlayer::cc);
        f.handler("Move", &DetectPlayer::Move);
        f.handler("punch", &DetectPlayer::punch);
    }

protected:
    void attack() override { punch(); }
};

}  // namespace st::game
