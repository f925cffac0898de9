#include "game/level/FlyDown.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/shared/Names.h"

namespace st::game {

namespace {
constexpr float kProbeLift = 0.1f;
}  // namespace

void FlyDown::update() {
    grounded = false;
    GameObject* body = tron.get();
    if (!body) return;
    Transform& t = body->transform();

    // The probe runs every frame, held or not. It starts a little above the body's feet, so a
    // body standing on a floor (distance 0) finds it rather than starting inside it.
    RaycastHit hit;
    if (PhysicsSystem* physics = physicsOf(world()))
        if (physics->raycast(t.position() + Vec3(0.0f, kProbeLift, 0.0f), Vec3(0.0f, -1.0f, 0.0f), rayheight + kProbeLift,
                             LayerTable::kDefaultRaycastMask, &hit) &&
            hit.collider && hit.collider->gameObject().hasTag(tags::Floor))
            grounded = true;

    if (buttonpressed && t.localPosition().y > -40.0f && !grounded)
        t.translate(Vec3(0.0f, -downSpeed * deltaTime(), 0.0f), Space::Self);
}

}  // namespace st::game
