// The scene folder's entry point: scene files, templates, the build list and scene loading.
#pragma once

#include "engine/scene/SceneManager.h"

namespace st {

class World;

// Adds the SceneManager to the world (once) and returns it.
SceneManager& installScene(World& world);

}  // namespace st
