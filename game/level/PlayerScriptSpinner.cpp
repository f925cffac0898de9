// The giant form's disc: the throw control asks the animator for the throw, whose clip event
// launches three discs along the form's facing and looks ahead for a lock-on target; a "Target"
// first on the aiming ray cuts to the lock-on camera in slow motion.
#include "game/level/PlayerScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/enemies/Knockback.h"
#include "game/level/SpinnerScript.h"
#include "game/shared/Names.h"

namespace st::game {

namespace {
constexpr float kLockOnTimeScale = 0.2f;
}  // namespace

// Discs left: a throw is asked for. The count is a float; a whole count above 0 is the test, so
// two throws asked for on the last disc cannot take it below 0 and open every later throw.
void PlayerScript::animate() {
    if (spinnerNumber > 0.0f) anim.call(&Animator::setTrigger, "Throw");
}

void PlayerScript::Throw() {
    // A throw that comes after the last disc (asked for twice on it) has nothing to throw.
    if (spinnerNumber <= 0.0f) return;
    spinnerNumber -= 1.0f;
    const Quat rotation = transform().rotation();
    const Vec3 forward = transform().forward();
    const ObjectLink* templates[] = {&spinner, &spinner2, &spinner3};
    const ObjectLink* points[] = {&spinnerShooter, &spinnerShooter2, &spinnerShooter3};
    std::vector<ObjectLink> discs;
    for (int k = 0; k < 3; ++k) {
        GameObject* from = points[k]->get();
        if (!from) continue;
        GameObject* disc = world().spawn(*templates[k], from->transform().position(), rotation);
        if (!disc) continue;
        pushOnce(ComponentLink<RigidBody>(disc->getComponent<RigidBody>()), forward, shootSpeed);
        discs.emplace_back(disc);
    }

    GameObject* aim = rayCaster.get();
    PhysicsSystem* physics = world().system<PhysicsSystem>();
    if (!aim || !physics) return;
    RaycastHit hit;
    if (!physics->raycast(aim->transform().position(), aim->transform().forward(), rayheight,
                          LayerTable::kDefaultRaycastMask, &hit))
        return;
    if (!hit.collider || !hit.collider->gameObject().hasTag(tags::Target)) return;
    playerCam = world().find(objects::CameraX);
    GameObject* cam = playerCam.get();
    if (!cam) return;
    if (Camera* lens = cam->getComponent<Camera>()) lens->setEnabled(true);
    world().setTimeScale(kLockOnTimeScale);
    mainCam.setActive(false);
    playerCam.setActive(true);
    cut_.begin(*cam, std::move(discs));
}

}  // namespace st::game
