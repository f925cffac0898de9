/*
 * Sets a world up for animators; calling it again keeps the system already there.
 */
#include "engine/animation/Animation.h"

#include "engine/core/World.h"

namespace st {

void installAnimation(World& world) {
    world.types().add<Animator>();
    if (!world.system<AnimationSystem>()) world.addSystem(std::make_unique<AnimationSystem>());
}

}  // namespace st
