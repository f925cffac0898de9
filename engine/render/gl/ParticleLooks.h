// What a particle effect looks like, by the effect's name ("sparks", "smoke", "dust", "landing",
// "crater", "fire", "explosion", "magic", "blood", "muzzle"; anything else gets a plain puff): one
// look or several layered (an explosion is a fireball, sparks, smoke and dust thrown out low all
// round), and the particles
// of a playing effect at its age. Particles are worked out from the age alone (each from its own
// hashed random numbers), so effects need no stored state and stand still with the game clock.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace st::gl {

struct ParticleLook {
    bool loop = false;        // emits continuously at `rate` (per second) instead of one burst of `count`
    int count = 30;
    float rate = 20.0f;
    float lifetime = 0.8f;    // seconds each particle lives
    float speed = 4.0f;       // metres per second at birth
    float spread = 1.0f;      // 0: straight along `direction`, 1: every way
    Vec3 direction{0, 1, 0};  // in the effect object's axes
    Vec3 gravity{0, 0, 0};
    float drag = 0.0f;        // fraction of speed lost per second
    float sizeStart = 0.3f, sizeEnd = 0.05f;
    Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
    bool additive = false;    // glows (added to what lies behind) rather than covering it
};

// The first layer of an effect (its own look).
const ParticleLook& particleLook(std::string_view effect);

struct Billboard {
    Vec3 position;
    float size;
    Color color;
};

// Appends the live particles of an effect that has played for `age` seconds. `seed` tells
// effects (and plays of one effect) apart; `origin` and `axes` place it in the world, `tint`
// multiplies the colours and `scale` the sizes, speeds and distances.
void emitParticles(const ParticleLook& look, float age, uint32_t seed, const Vec3& origin, const Quat& axes,
                   const Color& tint, float scale, std::vector<Billboard>& out);

// Appends the live particles of every layer of `effect` to the glowing or the covering ones, as
// emitParticles does for one look; `tint` colours the effect's own look, the layers drawn with it
// keep their colours.
void emitEffect(std::string_view effect, float age, uint32_t seed, const Vec3& origin, const Quat& axes, const Color& tint,
                float scale, std::vector<Billboard>& glow, std::vector<Billboard>& soft);

}  // namespace st::gl
