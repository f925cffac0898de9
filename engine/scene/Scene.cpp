/*
 * Looks for an existing SceneManager first, so repeated calls share one instance and its state.
 */
#include "engine/scene/Scene.h"

#include "engine/core/World.h"

namespace st {

SceneManager& installScene(World& world) {
    if (SceneManager* m = world.system<SceneManager>()) return *m;
    return world.addSystem(std::make_unique<SceneManager>(world));
}

}  // namespace st
