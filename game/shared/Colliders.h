// Switching a hit volume's collider, as the animation events of both player forms do.
#pragma once

#include "engine/core/Link.h"
#include "engine/physics/Collider.h"

namespace st::game {

// Enables or disables the collider of the linked volume; an empty link or a volume without a
// collider changes nothing.
inline void enableCollider(const ObjectLink& volume, bool on) {
    if (Collider* c = volume.getComponent<Collider>()) c->setEnabled(on);
}

}  // namespace st::game
