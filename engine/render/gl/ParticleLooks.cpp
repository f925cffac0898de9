/*
 * Turns an effect's name and age into billboards without storing any particle. The name is looked
 * up by substring in an ordered table that yields one or more layers, and each layer computes its
 * particles from the seed, the particle's index and the age. Because the same inputs give the same
 * particles, calls may come in any order and skip any stretch of time. Layers that glow and layers
 * that cover go to separate lists, which are appended to and never cleared here.
 */
#include "engine/render/gl/ParticleLooks.h"

#include "engine/render/gl/Hash32.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace st::gl {

namespace {

// Arguments are positional and mostly plain numbers, so their order needs care. In the table below
// bursts pass a count with rate 0, and loops pass a rate with count 0.
ParticleLook makeLook(bool loop, int count, float rate, float life, float speed, float spread, Vec3 dir, Vec3 gravity,
                      float drag, float s0, float s1, Color c0, Color c1, bool additive) {
    ParticleLook l;
    l.loop = loop;
    l.count = count;
    l.rate = rate;
    l.lifetime = life;
    l.speed = speed;
    l.spread = spread;
    l.direction = dir;
    l.gravity = gravity;
    l.drag = drag;
    l.sizeStart = s0;
    l.sizeEnd = s1;
    l.colorStart = c0;
    l.colorEnd = c1;
    l.additive = additive;
    return l;
}

// Each effect's layers: its own look first (the effect's colour tints it), then the looks drawn
// with it. Names are matched in this order, so "landing dust" is a landing, not plain dust.
const std::vector<std::pair<const char*, std::vector<ParticleLook>>>& looks() {
    const Vec3 up(0, 1, 0), ahead(0, 0, 1), none(0.0f), fall(0, -9.8f, 0);
    const ParticleLook fireball = makeLook(false, 40, 0, 0.7f, 9, 0.6f, up, {0, 1, 0}, 3.5f, 2.2f, 4.5f, {1, 0.62f, 0.24f, 0.85f},
                                           {0.55f, 0.12f, 0.03f, 0}, true);
    const ParticleLook sparks = makeLook(false, 45, 0, 0.9f, 22, 0.55f, up, fall, 1.2f, 0.25f, 0.08f, {1, 0.95f, 0.7f, 1},
                                         {1, 0.5f, 0.1f, 0}, true);
    const ParticleLook smoke = makeLook(false, 22, 0, 1.2f, 12, 0.2f, up, {0, 5, 0}, 1.5f, 2.5f, 6.5f, {0.42f, 0.4f, 0.38f, 0.7f},
                                        {0.56f, 0.54f, 0.5f, 0}, false);
    // Dust thrown out low all round, as where a shell digs its crater or the giant comes down.
    const ParticleLook dustRing = makeLook(false, 26, 0, 1.2f, 18, 0.48f, up, {0, -2, 0}, 3, 1.5f, 4.5f, {0.55f, 0.48f, 0.38f, 0.7f},
                                           {0.6f, 0.55f, 0.45f, 0}, false);
    const std::vector<ParticleLook> explosion = {fireball, sparks, smoke, dustRing};
    const ParticleLook magic = makeLook(true, 0, 50, 0.8f, 2, 1, up, {0, 0.8f, 0}, 0.5f, 0.25f, 0.0f, {0.7f, 0.5f, 1, 1}, {0.3f, 0.6f, 1, 0}, true);
    const ParticleLook flame = makeLook(true, 0, 45, 0.8f, 1.6f, 0.3f, up, {0, 1.2f, 0}, 0.3f, 0.7f, 0.15f, {1, 0.55f, 0.15f, 0.55f},
                                        {0.8f, 0.15f, 0.02f, 0}, true);
    // A shot seen from the giant's camera, 20 to 30 m off: flame thrown out ahead for a tenth of
    // a second and more, round a white-hot core at the muzzle a metre and a half across.
    const ParticleLook flash = makeLook(false, 16, 0, 0.17f, 8, 0.15f, ahead, none, 0, 0.7f, 0.2f, {1, 0.9f, 0.5f, 1}, {1, 0.5f, 0.1f, 0}, true);
    const ParticleLook flashCore = makeLook(false, 3, 0, 0.11f, 0.5f, 0.1f, ahead, none, 0, 1.5f, 0.8f, {1, 0.97f, 0.8f, 1}, {1, 0.7f, 0.3f, 0}, true);
    const ParticleLook landing = makeLook(false, 36, 0, 1.1f, 9, 0.46f, up, {0, -1.5f, 0}, 2.8f, 1.0f, 3.6f, {0.66f, 0.6f, 0.5f, 0.75f},
                                          {0.7f, 0.64f, 0.54f, 0}, false);
    // Being static, the table is built once and lives on, so the references that layersOf returns
    // stay valid. The first key found wins, so a new key's place matters: "fire explosion" matches
    // "fire" and gets the flame. Keys must be lower case, as the name is lowered before the
    // search, and an entry needs at least one layer because particleLook takes the first.
    static const std::vector<std::pair<const char*, std::vector<ParticleLook>>> table = {
        {"spark", {makeLook(false, 40, 0, 0.5f, 8, 1, up, fall, 0.5f, 0.12f, 0.03f, {1, 0.95f, 0.6f, 1}, {1, 0.5f, 0.1f, 0}, true)}},
        {"smoke", {makeLook(true, 0, 12, 2.5f, 1.2f, 0.3f, up, {0, 0.5f, 0}, 0.4f, 0.5f, 2.0f, {0.55f, 0.55f, 0.55f, 0.6f},
                            {0.4f, 0.4f, 0.4f, 0}, false)}},
        {"landing", {landing}},
        {"crater", {dustRing}},
        {"dust", {makeLook(false, 30, 0, 1.0f, 3, 0.9f, up, {0, -1, 0}, 1.5f, 0.4f, 1.5f, {0.7f, 0.62f, 0.5f, 0.7f},
                           {0.7f, 0.62f, 0.5f, 0}, false)}},
        {"fire", {flame}},
        {"flame", {flame}},
        {"explo", explosion},
        {"blast", explosion},
        {"magic", {magic}},
        {"majic", {magic}},
        {"spell", {magic}},
        {"blood", {makeLook(false, 25, 0, 0.45f, 5, 0.8f, up, fall, 0.3f, 0.15f, 0.08f, {0.7f, 0.05f, 0.05f, 1}, {0.4f, 0, 0, 0}, false)}},
        {"hit", {makeLook(false, 24, 0, 0.35f, 6, 1, up, none, 3, 0.2f, 0.02f, {1, 1, 0.8f, 1}, {1, 0.7f, 0.3f, 0}, true)}},
        {"muzzle", {flash, flashCore}},
        {"flash", {flash, flashCore}},
    };
    return table;
}

const std::vector<ParticleLook>& layersOf(std::string_view effect) {
    // The name is copied because it is lowered in place; matching therefore ignores case.
    std::string name(effect);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [key, layers] : looks())
        if (name.find(key) != std::string::npos) return layers;
    // A name without a match gets one layer made of ParticleLook's default values, so the result
    // is never empty.
    static const std::vector<ParticleLook> puff(1);
    return puff;
}

// A number in [0, 1) drawn from (seed, particle, channel).
float unit(uint32_t seed, uint32_t k, uint32_t channel) {
    // Dropping 8 bits leaves 24, which a float holds exactly. Dividing by 2 to the 24th then gives
    // at most 16777215/16777216, so rounding cannot produce 1.
    return static_cast<float>(hash32(seed ^ hash32(k * 4u + channel + 0x9e3779b9u)) >> 8) / 16777216.0f;
}

Vec3 randomDirection(uint32_t seed, uint32_t k, const Vec3& axis, float spread) {
    // A direction in the cone around `axis` whose half angle grows with `spread` (1: all round).
    const float u = unit(seed, k, 0), v = unit(seed, k, 1);
    // The spread maps to the cosine of the cone's half angle: 0 gives 1 (straight), 0.5 gives 0 (a
    // half sphere) and 1 gives -1 (all round). The dust ring's 0.48 gives 0.04, a half angle of
    // about 88 degrees.
    const float cosMax = 1.0f - 2.0f * std::clamp(spread, 0.0f, 1.0f);
    // Picking the cosine evenly, and not the angle, spreads directions evenly over the cap; an
    // even angle would crowd them around the axis.
    const float cosT = 1.0f - u * (1.0f - cosMax);
    // Rounding can push the difference just below zero, where the square root would give NaN.
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = 2.0f * std::numbers::pi_v<float> * v;
    // The axis must not be zero, as it has no direction to normalize.
    const Vec3 a = glm::normalize(axis);
    // The cross product with the y axis vanishes for a vertical axis, so steep ones take the x
    // axis for the sideways direction.
    const Vec3 t = std::abs(a.y) < 0.9f ? glm::normalize(glm::cross(a, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    const Vec3 b = glm::cross(a, t);
    return a * cosT + (t * std::cos(phi) + b * std::sin(phi)) * sinT;
}

// The factor is not clamped; emitParticles passes a life fraction from 0 up to but not including
// 1.
Color lerp(const Color& a, const Color& b, float u) {
    return Color{a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}

}  // namespace

const ParticleLook& particleLook(std::string_view effect) { return layersOf(effect).front(); }

void emitEffect(std::string_view effect, float age, uint32_t seed, const Vec3& origin, const Quat& axes, const Color& tint,
                float scale, std::vector<Billboard>& glow, std::vector<Billboard>& soft) {
    const std::vector<ParticleLook>& layers = layersOf(effect);
    for (size_t i = 0; i < layers.size(); ++i) {
        const ParticleLook& look = layers[i];
        // The first layer keeps the caller's seed, so it matches emitParticles called with
        // particleLook and that seed. The others get a hashed one, so that particles of the same
        // index do not fly alike in every layer. They take from the tint its opacity alone, which
        // lets the whole effect fade together.
        emitParticles(look, age, i == 0 ? seed : hash32(seed + static_cast<uint32_t>(i) * 0x632be5abu), origin, axes,
                      i == 0 ? tint : Color{1, 1, 1, tint.a}, scale, look.additive ? glow : soft);
    }
}

void emitParticles(const ParticleLook& look, float age, uint32_t seed, const Vec3& origin, const Quat& axes,
                   const Color& tint, float scale, std::vector<Billboard>& out) {
    // The life fraction divides by the lifetime, so a zero one has to be turned away here.
    if (age < 0.0f || look.lifetime <= 0.0f) return;
    // The launch direction turns with the effect's object, while gravity below is used as it is
    // and stays in world axes.
    const Vec3 axis = axes * look.direction;
    // Places particle k, born at the given effect age, and adds nothing if it is not yet born or
    // already dead. Both kinds of emission below rely on this check.
    auto add = [&](uint32_t k, float born) {
        const float t = age - born;
        if (t < 0.0f || t >= look.lifetime) return;
        const float u = t / look.lifetime;
        // Launch speeds vary from 60% to 100% of the look's speed.
        const float speed = look.speed * (0.6f + 0.4f * unit(seed, k, 2)) * scale;
        const Vec3 v0 = randomDirection(seed, k, axis, look.spread) * speed;
        // Drag slows the launch speed exponentially; its distance is the integral.
        const float travel = look.drag > 0.0f ? (1.0f - std::exp(-look.drag * t)) / look.drag : t;
        // With drag 3.5, after 0.7 s the travel is (1 - exp(-2.45)) / 3.5, about 0.26, so a launch
        // at 9 m/s has carried the particle about 2.35 m and not 6.3. The gravity term is added on
        // its own and is not slowed by drag.
        const Vec3 p = origin + v0 * travel + look.gravity * scale * (0.5f * t * t);
        Color c = lerp(look.colorStart, look.colorEnd, u);
        c = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        // Sizes vary from 75% to 125% of the look's size at that moment.
        const float size = (look.sizeStart + (look.sizeEnd - look.sizeStart) * u) * scale * (0.75f + 0.5f * unit(seed, k, 3));
        if (size > 0.0f && c.a > 0.0f) out.push_back(Billboard{p, size, c});
    };
    if (look.loop) {
        // The floor prevents a division by zero in the birth times.
        const float rate = std::max(look.rate, 0.01f);
        // Particle k is born at k / rate, so the living ones form one run of indices. At rate 45,
        // lifetime 0.8 and age 2 it goes from 54 to 90, and the rest are never visited. A particle
        // keeps its index from call to call and with it its random numbers, which makes its path
        // continuous.
        const auto first = static_cast<int64_t>(std::max(0.0f, std::ceil((age - look.lifetime) * rate)));
        const auto last = static_cast<int64_t>(std::floor(age * rate));
        for (int64_t k = first; k <= last; ++k) add(static_cast<uint32_t>(k), static_cast<float>(k) / rate);
    } else {
        // A burst: everything leaves within the first twentieth of a particle's life.
        for (int k = 0; k < look.count; ++k)
            add(static_cast<uint32_t>(k), 0.05f * look.lifetime * unit(seed, static_cast<uint32_t>(k), 4));
    }
}

}  // namespace st::gl
