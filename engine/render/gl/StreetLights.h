// The light of a street lamp at night, without a light of its own: a warm halo round its head
// (a glowing particle) and a soft pool of light on the street below it, a flat glow added to the
// street in the particles' one instanced draw. Lamps out of sight or deep in the fog add nothing.
#pragma once

#include "engine/render/gl/FrameScene.h"

namespace st::gl {

// The pool under a lamp head reaches this far from the foot of the light (metres).
constexpr float kLampPoolRadius = 6.0f;

// Adds the halo and the pool of a lamp whose head is at `head`, shining at `strength` (0 to 1,
// see streetLampLight), to `scene` as seen from its view.
void addStreetLight(FrameScene& scene, const Vec3& head, float strength);

}  // namespace st::gl
