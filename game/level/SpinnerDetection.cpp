/*
 * When a collider tagged as a disc enters, switches the view to another camera and slows the
 * clock, then hands the disc to cut_, which update() polls every frame.
 */
#include "game/level/SpinnerDetection.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyScript.h"
#include "game/shared/Names.h"

namespace st::game {

void SpinnerDetection::describe(Fields<SpinnerDetection>& f) {
    f.field("mainCam", &SpinnerDetection::mainCam);
    f.field("playerCam", &SpinnerDetection::playerCam);
    f.field("enemy", &SpinnerDetection::enemy);
    f.field("cam", &SpinnerDetection::cam);
}

void SpinnerDetection::onTriggerEnter(Collider& other) {
    GameObject& disc = other.gameObject();
    if (!disc.hasTag(tags::Spinner)) return;
    // An empty enemy link reads as a soldier that is not dead.
    const EnemyScript* soldier = enemy.get();
    if (soldier && soldier->death) return;
    playerCam = world().find(objects::CameraX);
    GameObject* cameraX = playerCam.get();
    // Leaving before anything is changed keeps the gameplay camera and the clock as they were when
    // no such camera is found.
    if (!cameraX) return;
    if (Camera* lens = cameraX->getComponent<Camera>()) lens->setEnabled(true);
    mainCam.setActive(false);
    world().setTimeScale(0.2f);
    // This cut follows one disc, where PlayerScript::Throw() hands over up to three.
    cut_.begin(*cameraX, {ObjectLink(&disc)});
}

void SpinnerDetection::update() { cut_.watch(world(), mainCam); }

}  // namespace st::game
