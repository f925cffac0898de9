// The light of a street lamp at night, without a light of its own: a warm halo round its head
// (a glowing particle) and a soft pool of light on the street below it, a flat fan of
// triangles, warm at the middle and clear at the rim, drawn with the line ribbons (one draw for
// every ribbon and pool, whose pixels cost no more than a plain colour). Lamps out of sight add
// nothing; far ones fade into the fog.
#pragma once

#include "engine/render/gl/FrameScene.h"

namespace st::gl {

// The pool under a lamp head reaches this far from the foot of the light (metres). Pools are
// drawn out to kLampPoolReach from the camera, fading out over its last third: on software GL
// the pixels they cover are their cost, and a far pool is small and deep in the fog anyway.
constexpr float kLampPoolRadius = 3.2f;
constexpr float kLampPoolReach = 60.0f;
constexpr float kLampPoolNear = 14.0f;  // and in over the 8 m beyond this

// Adds the halo and the pool of a lamp whose head is at `head`, shining at `strength` (0 to 1,
// see streetLampLight), to `scene` as seen from its view.
void addStreetLight(FrameScene& scene, const Vec3& head, float strength);

}  // namespace st::gl
