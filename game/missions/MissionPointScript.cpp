/*
 * Plays a mission point from the player's entry to its removal, mostly through delayed calls by
 * handler name. onTriggerEnter cuts the camera and schedules enemyActivate, which sets Check; from
 * then on update replaces enemyCount with a live count, and zero leads to Win and Destroy.
 */
#include "game/missions/MissionPointScript.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MinimapDisplay.h"
#include "game/shared/Names.h"

namespace st::game {

void MissionPoint::describe(Fields<MissionPoint>& f) {
    f.field("mainCam", &MissionPoint::mainCam);
    f.field("npcCam", &MissionPoint::npcCam);
    f.field("enemies", &MissionPoint::enemies);
    f.field("Image", &MissionPoint::Image);
    f.field("enemyCount", &MissionPoint::enemyCount);
    f.field("youWin", &MissionPoint::youWin);
    f.field("Check", &MissionPoint::Check);
    f.field("Civi", &MissionPoint::Civi);
    f.field("Civi2", &MissionPoint::Civi2);
    f.field("Capsule", &MissionPoint::Capsule);
    f.field("die", &MissionPoint::die);
    f.handler("enemyActivate", &MissionPoint::enemyActivate);
    f.handler("Win", &MissionPoint::Win);
    f.handler("Destroy", &MissionPoint::Destroy);
    f.handler("cam", &MissionPoint::cam);
}

void MissionPoint::onTriggerEnter(Collider& other) {
    if (!other.gameObject().hasTag(tags::Player)) return;
    cam();
    invoke("enemyActivate", 4.0f);
}

void MissionPoint::cam() {
    mainCam.setActive(false);
    npcCam.setActive(true);
    Image.setActive(true);
}

void MissionPoint::enemyActivate() {
    if (lastMission()) Image.setActive(false);
    npcCam.setActive(false);
    mainCam.setActive(true);
    for (const ObjectLink& e : enemies) e.setActive(true);
    // Live counting starts only after the enemies are awake; earlier, it could find no active
    // marker and complete the mission at once.
    Check = true;
}

void MissionPoint::update() {
    if (Check) enemyCount = static_cast<int>(world().countActiveWithTag(tags::Surrender));
    // Before Check is set this tests the stored count, which must therefore be non-zero while the
    // point waits.
    if (enemyCount != 0) return;
    invoke("Win", 2.0f);
    if (!lastMission()) {
        Civi2.setActive(true);
        Capsule.setActive(true);
    }
    Civi.with([&](GameObject& c) { removeMinimapMarker(c, die); });
    // Win comes at 2 s and Destroy at 4 s, so the banner is up for about two seconds.
    invoke("Destroy", 4.0f);
}

void MissionPoint::Win() { youWin.setActive(true); }

void MissionPoint::Destroy() {
    youWin.setActive(false);
    world().destroy(gameObject());
}

}  // namespace st::game
