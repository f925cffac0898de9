// Switching a hit volume (a punch or kick of either player form, an enemy's punch): its first
// collider on or off. An empty link, or an object without a collider, does nothing.
#pragma once

#include "engine/core/Link.h"
#include "engine/physics/Collider.h"

namespace st::game {

inline void setHitVolume(const ObjectLink& volume, bool on) {
    if (Collider* c = volume.getComponent<Collider>()) c->setEnabled(on);
}

}  // namespace st::game
