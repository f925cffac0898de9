// The enemies' knock-back: one push of a body along a direction, a force acting over one
// physics step. An empty body link makes it do nothing.
#pragma once

#include "engine/core/Link.h"
#include "engine/physics/RigidBody.h"

namespace st::game {

inline void pushOnce(const ComponentLink<RigidBody>& body, const Vec3& direction, float strength) {
    if (RigidBody* b = body.get()) b->addForce(direction * strength, ForceMode::Force);
}

// The forward direction of a linked object, or nothing when the link is empty.
inline bool facingOf(const ObjectLink& link, Vec3& forward) {
    GameObject* o = link.get();
    if (!o) return false;
    forward = o->transform().forward();
    return true;
}

}  // namespace st::game
