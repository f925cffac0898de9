// The render components' state and systems: particles, lights, lines, cameras, post effects,
// mesh looks and the minimap. A windowed client draws from this state; headless runs trace it.
#pragma once

namespace st {

class World;

// Adds the render and camera systems to the world and registers the render component types.
void installRender(World& world);

}  // namespace st
