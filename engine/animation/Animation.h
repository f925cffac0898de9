// The animation module's entry point: installAnimation adds the AnimationSystem to a world and
// registers the Animator with its type registry. The game registers its state behaviours
// (subclasses of StateMachineBehaviour) itself, with world.types().add<T>().
#pragma once

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace st {

class World;

// Adds the AnimationSystem (once; content directory AnimationSystem::defaultContentDir(), which
// the host changes with world.system<AnimationSystem>()->setContentDir) and registers Animator.
void installAnimation(World& world);

}  // namespace st
