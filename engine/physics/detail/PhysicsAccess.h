// How components find their world's physics (nullptr when the object is not in a world or the
// world has no PhysicsSystem).
#pragma once

#include "engine/core/Component.h"

namespace st::detail {

class PhysicsWorld;
PhysicsWorld* physicsWorldOf(const Component& c);

}  // namespace st::detail
