// The gunman's detection volume: in range it sets the animation flag "Shoot", whose clip fires
// the shots (FinalShoot). On its first frame it notes the agent and NavFollow above it.
#pragma once

#include "game/enemies/GunShoot.h"
#include "game/enemies/SoldierDetection.h"

namespace st::game {

class EnemyShoot : public SoldierDetection {
    ST_COMPONENT(EnemyShoot)
public:
    ComponentLink<GunShoot> gunShoot;  // not read
    ObjectLink playerCam;              // not read
    ObjectLink mainCam;                // not read

    static void describe(Fields<EnemyShoot>& f) {
        f.field("anim", &EnemyShoot::anim);
        f.field("nav", &EnemyShoot::nav);
        f.field("navFollow", &EnemyShoot::navFollow);
        f.field("enemy", &EnemyShoot::enemy);
        f.field("player", &EnemyShoot::player);
        f.field("distance", &EnemyShoot::distance);
        f.field("distancemin", &EnemyShoot::distancemin);
        f.field("enemyScript", &EnemyShoot::enemyScript);
        f.field("random", &EnemyShoot::random);
        f.field("gunShoot", &EnemyShoot::gunShoot);
        f.field("playerCam", &EnemyShoot::playerCam);
        f.field("mainCam", &EnemyShoot::mainCam);
        f.field("speed", &EnemyShoot::speed);
        f.field("captain", &EnemyShoot::captain);
        f.field("cc", &EnemyShoot::cc);
        f.handler("Move", &EnemyShoot::Move);
        f.handler("punch", &EnemyShoot::punch);
    }

    void start() override;

protected:
    void attack() override { anim.call(&Animator::setBool, "Shoot", true); }
};

}  // namespace st::game
