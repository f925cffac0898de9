// The user interface: canvases and layout, buttons, sliders, images, text, the joystick, and the
// routing of pointer events to them and to scene objects.
#pragma once

namespace st {

class World;

// Adds the UI system to the world and registers the UI component types.
void installUi(World& world);

}  // namespace st
