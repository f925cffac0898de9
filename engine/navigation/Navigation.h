// Navigation for a world: the NavigationSystem (frame step 8) and the scene types NavMeshAgent
// and NavMeshSource.
#pragma once

namespace st {

class World;

void installNavigation(World& world);

}  // namespace st
