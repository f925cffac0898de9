// Taps on scene objects: a pointer that no widget takes casts a ray from the active camera
// through the point, and the nearest collider hit (triggers included, the "Ignore Raycast"
// layer not) has its object tapped. Trace: "tap" {"object"}.
#pragma once

#include "engine/core/Math.h"

namespace st {

class World;

// Fills the UI system's scene tap hook.
void installSceneTaps(World& world);
// Taps what lies under a screen point; returns whether something was hit.
bool tapSceneAt(World& world, const Vec2& screen, float screenWidth, float screenHeight);

}  // namespace st
