/*
 * Thins trigger contacts to one per physics step and does the distance and facing work on linked
 * objects.
 */
#include "game/enemies/PursuitStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/shared/Names.h"

namespace st::game {

bool PursuitGate::admits(World& world, Collider& other) {
    // Tested before the step is recorded, so a contact with another object does not use up the
    // player's step.
    if (!other.gameObject().hasTag(tags::Player)) return false;
    PhysicsSystem* physics = physicsOf(world);
    const uint64_t step = physics ? physics->stepCount() : 0;
    // Without a physics system there is no step count to compare, so every player contact is
    // admitted.
    if (physics && step == lastStep_) return false;
    lastStep_ = step;
    return true;
}

float distanceBetween(const ObjectLink& a, const ObjectLink& b) { return glm::length(a.position() - b.position()); }

void facePoint(const ObjectLink& who, const ObjectLink& at) {
    GameObject* o = who.get();
    if (!o || !at) return;
    const Vec3 target = at.position();
    if (glm::length(target - o->transform().position()) < 1e-6f) return;  // no direction to face
    o->transform().lookAt(target, Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace st::game
