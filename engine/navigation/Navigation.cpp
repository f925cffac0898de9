/*
 * Adds a NavigationSystem to a world that has none yet, keeping an existing one, and registers the
 * agent and source component types.
 */
#include "engine/navigation/Navigation.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"

namespace st {

void installNavigation(World& world) {
    if (!world.system<NavigationSystem>()) world.addSystem(std::make_unique<NavigationSystem>());
    world.types().add<NavMeshAgent>();
    world.types().add<NavMeshSource>();
}

}  // namespace st
