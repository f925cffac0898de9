#include "engine/render/gl/FrameScene.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/CityLooks.h"
#include "engine/render/gl/StreetLights.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/terrain/Terrain.h"
#include "engine/render/gl/Frustum.h"
#include "engine/render/gl/PrimitiveMeshes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>

namespace st::gl {

namespace {

// Radius of the sphere around each unit shape.
float shapeRadius(MeshShape s) {
    switch (s) {
        case MeshShape::Box: return 0.87f;
        case MeshShape::Sphere: return 0.5f;
        case MeshShape::Capsule: return 1.0f;
        case MeshShape::Cylinder: return 1.12f;
        case MeshShape::Plane: return 7.08f;
    }
    return 1.0f;
}

float maxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

Vec3 rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }

// Whether a caster can darken any point that takes shadows: the part of the view within the
// shadow distance. A caster's shadow is its sphere swept away from the sun (by `reach`, the
// depth of the shadow box); if that sweep lies wholly outside one of the region's planes, no
// receiver's ray towards the sun meets it. `margin` keeps the texels a receiver's filter and
// normal offset read beside its own.
bool shadowReaches(const Planes& receivers, const Vec3& c, float r, const Vec3& toSun, float reach) {
    const Vec3 end = c - toSun * reach;
    for (const Vec4& p : receivers)
        if (glm::dot(Vec3(p), c) + p.w < -r && glm::dot(Vec3(p), end) + p.w < -r) return false;
    return true;
}

struct ShadowRegion {
    Planes box;        // the shadow map's own box
    Planes receivers;  // the view up to the shadow distance
    Vec3 toSun{0, 1, 0};
    float reach = 0.0f, margin = 0.0f;
    bool casts(const Vec3& c, float r) const {
        return sphereInside(box, c, r) && shadowReaches(receivers, c, r + margin, toSun, reach);
    }
};

struct Sorter {
    FrameScene& scene;
    const Planes& view;
    const ShadowRegion* shadow;
    void add(MeshShape shape, const Mat4& model, const Color& color, bool castShadows) {
        add(shape, model, color, castShadows, shapeRadius(shape) * maxScale(model));
    }
    // With the shape's bounding radius `r` known.
    void add(MeshShape shape, const Mat4& model, const Color& color, bool castShadows, float r) {
        ShapeBatch& b = scene.shapes[static_cast<size_t>(shape)];
        const Vec3 centre(model[3]);
        if (sphereInside(view, centre, r))
            (color.a < 0.999f ? b.transparent : b.opaque).push_back(Instance{model, color});
        else
            ++scene.culled;
        if (castShadows && shadow && color.a >= 0.5f && shadow->casts(centre, r))
            b.shadow.push_back(Instance{model, color});
    }
};

uint32_t mixSeed(const void* p, unsigned plays) {
    const auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
    return static_cast<uint32_t>(std::hash<uint64_t>{}(v * 0x9e3779b97f4a7c15ULL + plays));
}

// A figure's variant from the names on its path: the same crowd looks the same every run.
uint32_t figureVariant(const Transform& t) {
    uint32_t h = 2166136261u;
    for (const Transform* p = &t; p; p = p->parent())
        for (char c : p->gameObject().name()) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

void addRibbon(FrameScene& scene, const std::vector<Vec3>& points, float width, const Color& color) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 a = points[i], b = points[i + 1];
        const Vec3 along = b - a;
        Vec3 side = glm::cross(along, (a + b) * 0.5f - scene.view.position);
        const float len = glm::length(side);
        if (len < 1e-6f) continue;
        side *= 0.5f * width / len;
        const LineVertex v[4] = {{a - side, color}, {a + side, color}, {b + side, color}, {b - side, color}};
        for (int k : {0, 1, 2, 0, 2, 3}) scene.lineTriangles.push_back(v[k]);
    }
}

// Under the hero in the air, on whatever lies below, a soft dark disc: the sun's shadow falls
// far to the side from high up, and this one says where the giant will come down. Wider and
// fainter the higher he is; none within a metre and a half of the ground.
void addFlightShadow(World& world, const Mat4& model, float height, Sorter& sorter) {
    auto* physics = world.system<PhysicsSystem>();
    if (!physics) return;
    const Vec3 feet(model[3]);
    RaycastHit hit;
    // From inside his own body, which the ray does not hit.
    if (!physics->raycast(feet + Vec3(0, 0.5f * height, 0), Vec3(0, -1, 0), 400.0f, LayerTable::kDefaultRaycastMask, &hit)) return;
    const float above = hit.distance - 0.5f * height;
    if (above < 1.5f) return;
    const float fade = 1.0f - std::clamp((above - 1.5f) / 80.0f, 0.0f, 1.0f);
    const float radius = height * (0.3f + 0.004f * above);
    const Mat4 disc = glm::translate(Mat4(1.0f), hit.point + Vec3(0, 0.05f, 0)) * glm::scale(Mat4(1.0f), Vec3(2.0f * radius, 0.02f, 2.0f * radius));
    sorter.add(MeshShape::Cylinder, disc, Color{0.02f, 0.02f, 0.04f, 0.15f + 0.4f * fade}, false);
}

// Figures whose legs are longer than this (metres) stamp: their footfalls raise dust.
constexpr float kHeavyLeg = 2.0f;

// Where a foot comes down: ahead of the hips by half the ground it stands for, to its side.
Vec3 footfallAt(const Mat4& model, float leg, const Stride& stride, int foot) {
    Vec3 ahead(model[2].x, 0.0f, model[2].z);
    ahead = glm::length(ahead) > 1e-6f ? glm::normalize(ahead) : Vec3(0, 0, 1);
    const float turn = glm::radians(stride.turn);  // the legs' way
    ahead = ahead * std::cos(turn) + Vec3(ahead.z, 0.0f, -ahead.x) * std::sin(turn);
    const Vec3 side(ahead.z, 0.0f, -ahead.x);
    const float sign = stride.speed < 0.0f ? -1.0f : 1.0f;
    return Vec3(model[3]) + ahead * (sign * 0.22f * strideLength(leg, stride.speed)) + side * ((foot == 0 ? -0.17f : 0.17f) * leg);
}

// The wide flat boxes that the street and the blocks lie on (the ground, pavements, squares) go
// after everything else among the boxes, the higher ones first: what stands on them is drawn
// before them, and the floor under it then fails the depth test instead of being shaded.
void floorsLast(std::vector<Instance>& boxes) {
    const auto standsOnSomething = [](const Instance& in) {
        const float tall = glm::length(Vec3(in.model[1]));
        const float wide = std::min(glm::length(Vec3(in.model[0])), glm::length(Vec3(in.model[2])));
        return !(tall <= 1.0f && wide >= 20.0f && std::abs(in.model[1].y) >= 0.99f * tall);
    };
    const auto floors = std::stable_partition(boxes.begin(), boxes.end(), standsOnSomething);
    const auto top = [](const Instance& in) { return in.model[3].y + 0.5f * in.model[1].y; };
    std::stable_sort(floors, boxes.end(), [&](const Instance& a, const Instance& b) { return top(a) > top(b); });
}

// A flash lights only what lies within its range (the light falls to nothing at its edge), so
// every opaque instance whose bounding sphere meets no flash's sphere goes first in its shape's
// list, in the order it came, and is drawn without the flashes' lighting: each pixel of the
// screen would otherwise pay for every flash on it. Within each of the two runs, and among the
// shadow casters, the round shapes too small to show their full surface go last, in the order
// they came, for the coarse one.
void orderForDrawing(FrameScene& scene) {
    floorsLast(scene.shapes[static_cast<size_t>(MeshShape::Box)].opaque);
    for (size_t i = 0; i < scene.shapes.size(); ++i) {
        ShapeBatch& b = scene.shapes[i];
        const auto shape = static_cast<MeshShape>(i);
        const float unit = shapeRadius(shape);
        const auto radius = [&](const Instance& in) { return unit * maxScale(in.model); };
        const auto outOfReach = [&](const Instance& in) {
            const Vec3 centre(in.model[3]);
            const float r = radius(in);
            for (const PointFlash& f : scene.flashes)
                if (glm::distance(centre, f.position) < r + std::max(f.range, 0.001f)) return false;
            return true;
        };
        const auto fullOnScreen = [&](const Instance& in) {
            const float depth = glm::dot(Vec3(in.model[3]) - scene.view.position, scene.view.forward);
            return depth <= 0.0f || radius(in) * scene.pixelsPerMetre >= kCoarseBelowPixels * depth;
        };
        const auto fullInShadowMap = [&](const Instance& in) { return radius(in) >= kCoarseBelowTexels * scene.shadowTexel; };
        const auto begin = b.opaque.begin(), end = b.opaque.end();
        const auto flashed = scene.flashes.empty() ? end : std::stable_partition(begin, end, outOfReach);
        b.flashedFrom = static_cast<size_t>(flashed - begin);
        if (!hasCoarseShape(shape) || scene.pixelsPerMetre <= 0.0f) {
            b.coarseFrom = {b.flashedFrom, b.opaque.size()};
        } else {
            b.coarseFrom[0] = static_cast<size_t>(std::stable_partition(begin, flashed, fullOnScreen) - begin);
            b.coarseFrom[1] = static_cast<size_t>(std::stable_partition(flashed, end, fullOnScreen) - begin);
        }
        b.shadowCoarseFrom = hasCoarseShape(shape) && scene.shadows
                                 ? static_cast<size_t>(std::stable_partition(b.shadow.begin(), b.shadow.end(), fullInShadowMap) - b.shadow.begin())
                                 : b.shadow.size();
    }
}

}  // namespace

std::optional<Stride> trackStride(FrameScene& scene, const void* figure, const Mat4& model, float leg, uint32_t variant, float dt) {
    const Vec3 position(model[3]);
    Vec3 facing(model[2].x, 0.0f, model[2].z);
    const float facingLength = glm::length(facing);
    facing = facingLength > 1e-6f ? facing / facingLength : Vec3(0, 0, 1);
    auto [it, fresh] = scene.strides.try_emplace(figure);
    StrideTrack& t = it->second;
    t.seen = scene.gathering;
    t.footDown = -1;
    if (fresh) {
        t.position = position;
        // Where it stands along its way (and its variant, so a crowd does not step in time).
        const float start = glm::dot(position, facing) / (2.0f * std::max(leg, 0.05f)) + static_cast<float>(variant % 1000u) / 1000.0f;
        t.cycle = start - std::floor(start);
        return std::nullopt;
    }
    if (dt > 0.0f) {
        Vec3 moved = position - t.position;
        moved.y = 0.0f;
        t.position = position;
        if (glm::length(moved) > 60.0f * dt + 2.0f) {  // put somewhere else: no stride across that
            t.measured = false;
            return std::nullopt;
        }
        // The way it goes from its facing: ahead or to a side it steps forwards, turned that
        // way; behind it (past 110 degrees; 70 once it backs) it backs away.
        const float distance = glm::length(moved);
        float turn = t.turn, along = 0.0f;
        if (distance > 1e-5f) {
            const Vec3 right(facing.z, 0.0f, -facing.x);
            const float angle = glm::degrees(std::atan2(glm::dot(moved, right), glm::dot(moved, facing)));
            const bool backing = std::abs(angle) > (t.measured && t.speed < 0.0f ? 70.0f : 110.0f);
            turn = backing ? angle - std::copysign(180.0f, angle) : angle;
            along = backing ? -distance : distance;
        }
        const float now = along / dt;
        const float k = 1.0f - std::exp(-dt / 0.12f);
        // A turn from backing to going ahead, or back, starts from the legs' way now.
        const bool flipped = t.measured && (now < 0.0f) != (t.speed < 0.0f) && distance > 1e-5f;
        t.speed = t.measured && !flipped ? t.speed + (now - t.speed) * k : now;
        t.turn = t.measured && !flipped ? t.turn + (turn - t.turn) * k : turn;
        t.measured = true;
        const float before = t.cycle, after = before + along / strideLength(leg, t.speed);
        // A foot comes down where its part of the cycle begins: the left at whole cycles, the
        // right half a cycle on.
        if (std::floor(after) != std::floor(before)) t.footDown = 0;
        else if (std::floor(after + 0.5f) != std::floor(before + 0.5f)) t.footDown = 1;
        t.cycle = after - std::floor(after);
    }
    if (!t.measured) return std::nullopt;
    return Stride{t.speed, t.turn, leg, t.cycle};
}

// How strongly a figure shows it was just struck, 1 at the blow fading to 0: the first third
// of a hit or death state.
float hitMarker(std::string_view state, float normalizedTime) {
    std::string s(state);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool struck = s.find("hit") != std::string::npos || s.find("damage") != std::string::npos ||
                        s.find("hurt") != std::string::npos || s.find("death") != std::string::npos ||
                        s.find("die") != std::string::npos;
    if (!struck || normalizedTime < 0.0f || normalizedTime >= 0.35f) return 0.0f;
    return 1.0f - normalizedTime / 0.35f;
}

void FrameScene::clear() {
    *this = FrameScene{};
}

ViewInfo makeView(const Vec3& position, const Quat& rotation, float fovDegrees, float nearClip, float farClip,
                  float aspect) {
    ViewInfo v;
    v.hasCamera = true;
    v.position = position;
    v.forward = rotation * Vec3(0, 0, 1);
    v.right = rotation * Vec3(1, 0, 0);
    v.up = rotation * Vec3(0, 1, 0);
    v.nearClip = std::max(nearClip, 0.01f);
    v.farClip = std::max(farClip, v.nearClip + 0.1f);
    v.view = glm::inverse(glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation));
    v.projection = glm::perspectiveLH_NO(glm::radians(std::clamp(fovDegrees, 1.0f, 179.0f)), aspect, v.nearClip, v.farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

// A box the city dresses: out of both views as a whole, it costs one test; far off, its plain
// self; else its parts, made once and kept until the box moves or changes.
void dressedBox(FrameScene& scene, const MeshRenderer* r, const DressView& view, const Mat4& model, const Planes& viewPlanes,
                const ShadowRegion* shadow, Sorter& sorter) {
    const Vec3 centre(model[3]);
    const float reach =
        0.5f * std::sqrt(glm::dot(Vec3(model[0]), Vec3(model[0])) + glm::dot(Vec3(model[1]), Vec3(model[1])) +
                         glm::dot(Vec3(model[2]), Vec3(model[2]))) + kDressedReach;
    // Kept while the renderer is there, in sight or not.
    if (const auto kept = scene.dressed.find(r); kept != scene.dressed.end()) kept->second.seen = scene.gathering;
    if (!sphereInside(viewPlanes, centre, reach) && !(shadow && r->castShadows && shadow->casts(centre, reach))) {
        ++scene.culled;
        return;
    }
    const Color color = r->color();
    if (view.plain) {
        const CityPart p = plainPart(r->look, model, color);
        sorter.add(p.part.shape, p.part.model, p.part.color, r->castShadows && p.castsShadow);
        return;
    }
    FrameScene::DressedBox& d = scene.dressed[r];
    d.seen = scene.gathering;
    const uint32_t seed = figureVariant(r->transform());
    if (d.parts.empty() || d.model != model || d.color != color || d.seed != seed || d.night != scene.night || d.look != r->look) {
        d.model = model, d.color = color, d.seed = seed, d.night = scene.night, d.look = r->look;
        d.parts.clear();
        dressParts(r->look, model, color, seed, d.parts, scene.night);
        d.radii.resize(d.parts.size());
        for (size_t i = 0; i < d.parts.size(); ++i) d.radii[i] = shapeRadius(d.parts[i].part.shape) * maxScale(d.parts[i].part.model);
    }
    for (size_t i = 0; i < d.parts.size(); ++i) {
        const CityPart& p = d.parts[i];
        if (!view.shows(p)) continue;
        sorter.add(p.part.shape, p.part.model, p.part.color, r->castShadows && p.castsShadow, d.radii[i]);
        // A lit lamp in view (its head or its pool) lights the street.
        if (const Vec3 head(p.part.model[3]); p.lampHead && scene.night > 0.0f &&
                                              sphereInside(viewPlanes, Vec3(head.x, 0.0f, head.z), kLampPoolRadius + head.y))
            addStreetLight(scene, head, streetLampLight(head, scene.night));
    }
}

void collectScene(World& world, const CollectOptions& options, FrameScene& scene) {
    // Keep the instance vectors' storage from frame to frame.
    for (ShapeBatch& b : scene.shapes) b.clear();
    auto shapes = std::move(scene.shapes);
    auto glow = std::move(scene.glowParticles);
    auto soft = std::move(scene.softParticles);
    auto lines = std::move(scene.lineTriangles);
    auto strides = std::move(scene.strides);
    auto bursts = std::move(scene.bursts);
    auto dressed = std::move(scene.dressed);
    auto stepDust = std::move(scene.stepDust);
    const double strideClock = scene.strideClock;
    const unsigned gathering = scene.gathering + 1;
    scene.clear();
    scene.strides = std::move(strides);
    scene.bursts = std::move(bursts);
    scene.dressed = std::move(dressed);
    scene.stepDust = std::move(stepDust);
    scene.strideClock = strideClock;
    scene.gathering = gathering;
    scene.shapes = std::move(shapes);
    scene.glowParticles = std::move(glow);
    scene.softParticles = std::move(soft);
    scene.lineTriangles = std::move(lines);
    scene.glowParticles.clear();
    scene.softParticles.clear();
    scene.lineTriangles.clear();

    Camera* camera = activeCamera(world);
    if (camera) {
        const Transform& t = camera->transform();
        scene.view = makeView(t.position(), t.rotation(), camera->fieldOfView, camera->nearClip, camera->farClip,
                              options.aspect);
        scene.view.background = camera->background;
    }
    const Color& bg = scene.view.background;
    scene.zenith = rgb(bg);
    scene.horizon = glm::mix(rgb(bg), Vec3(1.0f), 0.45f);

    float shadowDistance = 60.0f;
    for (RenderEnvironment* e : world.allOfType<RenderEnvironment>()) {
        if (!e->isActiveAndEnabled()) continue;
        scene.skyAmbient = rgb(e->skyAmbient);
        scene.groundAmbient = rgb(e->groundAmbient);
        scene.fog = e->fog;
        scene.fogStart = e->fogStart;
        scene.fogEnd = e->fogEnd;
        shadowDistance = e->shadowDistance;
        scene.night = e->night();
        break;
    }
    if (!scene.view.hasCamera) return;
    scene.fogEnd = std::min(scene.fogEnd, scene.view.farClip);
    scene.pixelsPerMetre = scene.view.projection[1][1] * 0.5f * static_cast<float>(std::max(options.screenHeight, 0));

    const Planes viewPlanes = frustumPlanes(scene.view.viewProjection);
    // Lights: the brightest directional light is the sun; point and spot lights flash (those
    // whose reach touches the view).
    float sunPower = -1.0f;
    std::vector<PointFlash> flashes;
    for (Light* l : world.allOfType<Light>()) {
        if (!l->shining()) continue;
        if (l->kind == LightKind::Directional) {
            if (l->intensity <= sunPower) continue;
            sunPower = l->intensity;
            scene.sunOn = true;
            scene.toSun = -glm::normalize(l->transform().forward());
            scene.sunColor = rgb(l->color) * l->intensity * 0.85f;
        } else if (sphereInside(viewPlanes, l->transform().position(), std::max(l->range, 0.0f))) {
            // A light beside a burst is its flash: it fades over the first part of the burst and
            // is out once the burst is over.
            float power = l->intensity;
            if (const auto* burst = l->gameObject().getComponent<ParticleEffect>(); burst && !burst->loop && burst->playCount() > 0)
                power *= burst->isPlaying() ? std::max(0.0f, 1.0f - burst->age() / std::max(0.35f * burst->duration, 0.05f)) : 0.0f;
            if (power > 0.0f) flashes.push_back(PointFlash{l->transform().position(), l->range, rgb(l->color) * power});
        }
    }
    if (!scene.sunOn) {
        scene.skyAmbient *= 1.5f;
        scene.groundAmbient *= 1.5f;
    }
    std::sort(flashes.begin(), flashes.end(), [&](const PointFlash& a, const PointFlash& b) {
        return glm::distance(a.position, scene.view.position) < glm::distance(b.position, scene.view.position);
    });
    if (flashes.size() > 8) flashes.resize(8);
    scene.flashes = flashes;
    for (const PointFlash& f : scene.flashes)
        scene.glowParticles.push_back(
            Billboard{f.position, std::clamp(f.range * 0.12f, 0.3f, 3.0f), Color{f.color.x * 0.5f, f.color.y * 0.5f, f.color.z * 0.5f, 1}});

    // The shadow box: round the part of the view within shadowDistance, snapped to whole texels
    // so that shadows do not shimmer as the camera moves.
    Planes shadowPlanes{};
    ShadowRegion shadowRegion;
    scene.shadows = options.shadows && scene.sunOn && shadowDistance > 0.0f;
    if (scene.shadows) {
        const float d = std::min(shadowDistance, scene.view.farClip);
        scene.shadowDistance = d;
        const Mat4 invProj = glm::inverse(scene.view.projection);
        const Vec4 corner = invProj * Vec4(1, 1, 1, 1);
        const Vec3 farCorner = Vec3(corner) / corner.w;
        const Vec3 sliceCorner = farCorner * (d / farCorner.z);
        const Vec3 centreView(0, 0, d * 0.5f);
        const float radius = glm::length(sliceCorner - centreView);
        Vec3 centre = scene.view.position + scene.view.forward * (d * 0.5f);
        const Vec3 upHint = std::abs(scene.toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Vec3 lr = glm::normalize(glm::cross(upHint, scene.toSun));
        const Vec3 lu = glm::cross(scene.toSun, lr);
        scene.shadowTexel = 2.0f * radius / static_cast<float>(options.shadowMapSize);
        const float ax = glm::dot(centre, lr), ay = glm::dot(centre, lu);
        centre += lr * (std::floor(ax / scene.shadowTexel) * scene.shadowTexel - ax) +
                  lu * (std::floor(ay / scene.shadowTexel) * scene.shadowTexel - ay);
        const Mat4 lightView = glm::lookAt(centre + scene.toSun * radius * 2.0f, centre, lu);
        const Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
        scene.shadowViewProjection = lightProj * lightView;
        // The view from its near plane to d, as the sun sees it: its eight corners bound it.
        const Mat4 viewToShadow = scene.shadowViewProjection * glm::inverse(scene.view.view);
        Vec2 lo(1.0f), hi(-1.0f);
        for (int i = 0; i < 8; ++i) {
            const Vec4 n = invProj * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, -1, 1);
            Vec3 p = Vec3(n) / n.w;
            if (i & 4) p *= d / p.z;
            const Vec4 s = viewToShadow * Vec4(p, 1.0f);
            lo = glm::min(lo, Vec2(s) / s.w), hi = glm::max(hi, Vec2(s) / s.w);
        }
        const int size = options.shadowMapSize, margin = 4;  // texels: the filter's reach and the normal offset
        auto texel = [&](float ndc, int round) {
            const float t = (ndc * 0.5f + 0.5f) * static_cast<float>(size);
            return std::clamp((round < 0 ? static_cast<int>(std::floor(t)) : static_cast<int>(std::ceil(t))) + round * margin, 0, size);
        };
        const int x0 = texel(lo.x, -1), y0 = texel(lo.y, -1), x1 = texel(hi.x, 1), y1 = texel(hi.y, 1);
        scene.shadowRect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        shadowPlanes = frustumPlanes(scene.shadowViewProjection);
        // Shadows are looked up only within d of the camera (they fade out by then), so the
        // view's far plane comes in to d for the casters' test.
        shadowRegion.box = shadowPlanes;
        shadowRegion.receivers = viewPlanes;
        shadowRegion.receivers[5] = Vec4(-scene.view.forward, glm::dot(scene.view.forward, scene.view.position) + d);
        shadowRegion.toSun = scene.toSun;
        shadowRegion.reach = radius * 4.0f;
        shadowRegion.margin = scene.shadowTexel * 4.0f;
    }

    // Game time since the last gathering: the figures' strides follow it (slow motion slows
    // them, a paused game holds them).
    const float dt = scene.strideClock >= 0.0 ? static_cast<float>(std::max(0.0, world.time() - scene.strideClock)) : 0.0f;
    scene.strideClock = world.time();

    Sorter sorter{scene, viewPlanes, scene.shadows ? &shadowRegion : nullptr};
    std::vector<RigPart> parts;
    for (MeshRenderer* r : world.allOfType<MeshRenderer>()) {
        if (!r->visible()) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        ++scene.objects;
        if (r->rig.empty()) {
            if (!r->look.empty() && r->shape == MeshShape::Box) {
                if (const DressView dv = dressView(r->look, model, scene.view.position); dv.known) {
                    dressedBox(scene, r, dv, model, viewPlanes, scene.shadows ? &shadowRegion : nullptr, sorter);
                    continue;
                }
            }
            sorter.add(r->shape, model, r->color(), r->castShadows);
            continue;
        }
        const RigLook& rig = rigByName(r->rig);
        // A whole character outside both views costs one test.
        const float reach = rig.height * maxScale(model);
        const Vec3 middle = Vec3(model * Vec4(0, rig.height * 0.5f, 0, 1));
        const bool inView = sphereInside(viewPlanes, middle, reach);
        const bool inShadow = scene.shadows && r->castShadows && sphereInside(shadowPlanes, middle, reach);
        if (!inView && !inShadow) {
            ++scene.culled;
            continue;
        }
        ++scene.characters;
        const Animator* a = r->gameObject().getComponent<Animator>();
        if (!a) a = r->gameObject().getComponentInParent<Animator>();
        const bool animated = a && a->hasController() && a->isActiveAndEnabled();
        const uint32_t variant = figureVariant(r->transform());
        const float leg = 0.5f * figureHeight(rig, variant) * maxScale(model);
        const std::optional<Stride> tracked = trackStride(scene, r, model, leg, variant, dt);
        const Stride* stride = tracked ? &*tracked : nullptr;
        const std::string_view state = animated ? a->currentStateName() : std::string_view("Idle");
        const Pose pose = poseFor(state, animated ? a->normalizedTime() : static_cast<float>(world.time() * 0.5), stride, &rig);
        // The giant's and the brutes' footfalls raise dust.
        if (const int foot = scene.strides[r].footDown; stride && foot >= 0 && leg > kHeavyLeg && stepsOnTheGround(state, *stride))
            scene.stepDust.push_back(StepDust{footfallAt(model, leg, *stride, foot), world.time(), leg / 2.8f, variant + scene.gathering});
        parts.clear();
        buildRig(rig, pose, r->color(), parts, variant);
        if (inView) scene.hidden.add(rig.hero, r->showHidden, parts, model, middle, reach);
        const float struck = rig.hero || !animated ? 0.0f : hitMarker(a->currentStateName(), a->normalizedTime());
        for (RigPart& p : parts) {
            if (struck > 0.5f) {  // the struck figure blinks white
                const float k = (struck - 0.5f) * 1.2f;
                p.color = Color{p.color.r + (1 - p.color.r) * k, p.color.g + (1 - p.color.g) * k, p.color.b + (1 - p.color.b) * k, p.color.a};
            }
            sorter.add(p.shape, model * p.model, p.color, r->castShadows);
        }
        if (rig.hero && inView) addFlightShadow(world, model, reach, sorter);
        if (struck > 0.0f && inView) {  // and a burst with sparks flying off marks where the blow landed
            const Vec3 chest(model * Vec4(0, rig.height * 0.62f, 0, 1));
            const float size = rig.height * maxScale(model);
            scene.glowParticles.push_back(Billboard{chest, size * (0.35f + 0.3f * struck), Color{1.0f * struck, 0.92f * struck, 0.6f * struck, 1}});
            emitEffect("hit", (1.0f - struck) * 0.3f, variant, chest, Quat(1, 0, 0, 0), Color{1, 1, 1, 1}, size / 1.8f,
                       scene.glowParticles, scene.softParticles);
        }
    }

    if (auto* rs = world.system<RenderSystem>()) {
        for (ParticleEffect* e : rs->particles()) {
            if (!e->isPlaying() || !e->isActiveAndEnabled()) continue;
            const Transform& t = e->transform();
            const Vec3 s = t.lossyScale();
            const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z), 0.05f});
            Vec3 origin = t.position();
            Quat axes = t.rotation();
            if (!particleLook(e->effect).loop) {  // a burst stays where it went off
                auto [it, fresh] = scene.bursts.try_emplace(e);
                FrameScene::BurstAnchor& anchor = it->second;
                if (fresh || anchor.plays != e->playCount()) anchor = FrameScene::BurstAnchor{origin, axes, e->playCount(), 0};
                anchor.seen = scene.gathering;
                origin = anchor.origin;
                axes = anchor.axes;
            }
            emitEffect(e->effect, e->age(), mixSeed(e, e->playCount()), origin, axes, e->color, scale, scene.glowParticles,
                       scene.softParticles);
        }
    }

    std::erase_if(scene.stepDust, [&](const StepDust& d) { return world.time() - d.born > particleLook("dust").lifetime; });
    for (const StepDust& d : scene.stepDust)
        emitEffect("dust", static_cast<float>(world.time() - d.born), d.seed, d.position, Quat(1, 0, 0, 0), Color{1, 1, 1, 0.8f},
                   d.scale, scene.glowParticles, scene.softParticles);

    // Figures not drawn this time start their stride afresh when they come back; bursts over
    // are forgotten.
    std::erase_if(scene.strides, [&](const auto& entry) { return entry.second.seen != scene.gathering; });
    std::erase_if(scene.bursts, [&](const auto& entry) { return entry.second.seen != scene.gathering; });
    std::erase_if(scene.dressed, [&](const auto& entry) { return entry.second.seen != scene.gathering; });

    for (LineRenderer* l : world.allOfType<LineRenderer>())
        if (l->isActiveAndEnabled()) addRibbon(scene, l->worldPositions(), l->width, l->color);

    for (Terrain* t : world.allOfType<Terrain>())
        if (t->isActiveAndEnabled()) scene.terrains.push_back(t);

    for (PostProcessProfile* p : world.allOfType<PostProcessProfile>())
        if (p->isActiveAndEnabled() && p->vignette()) {
            scene.vignette = p->vignetteIntensity;
            scene.vignetteColor = p->vignetteColor;
            break;
        }

    orderForDrawing(scene);
}

}  // namespace st::gl
