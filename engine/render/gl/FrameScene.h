// What one frame shows, gathered from the world on the CPU before any drawing: the view, the sun
// and its shadow box, point-light flashes, shape instances per primitive (characters broken into
// their parts), particles, line ribbons, terrains and the vignette. Instances outside the view
// (or, for shadows, outside the shadow box) are left out here.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/CharacterRig.h"
#include "engine/render/gl/CityLooks.h"
#include "engine/render/gl/HiddenFigures.h"
#include "engine/render/gl/ParticleLooks.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace st {
class Terrain;
class World;
}  // namespace st

namespace st::gl {

constexpr int kShapeCount = 5;  // MeshShape values

struct Instance {
    Mat4 model;
    Color color;  // an alpha above 1.5 is a colour that is its own light (drawn unlit, opaque)
};

struct ShapeBatch {
    std::vector<Instance> opaque;       // seen by the camera
    std::vector<Instance> transparent;  // seen by the camera, alpha below 1
    std::vector<Instance> shadow;       // casting into the shadow box
    // opaque[flashedFrom...] lie within a flash's reach; those before it are out of every
    // flash's reach and are drawn without the flashes, which would add nothing to them.
    size_t flashedFrom = 0;
    // Within each of those two runs of opaque (out of reach, in reach), the instances from
    // coarseFrom[run] to the run's end are a few pixels across and take the shape's coarse
    // surface (makeCoarseShape); shadow[shadowCoarseFrom...] alike, a few texels across. Past
    // a run's end (as they start): none.
    std::array<size_t, 2> coarseFrom{kNoCoarse, kNoCoarse};
    size_t shadowCoarseFrom = kNoCoarse;
    static constexpr size_t kNoCoarse = SIZE_MAX;
    void clear() {
        opaque.clear();
        transparent.clear();
        shadow.clear();
        flashedFrom = 0;
        coarseFrom = {kNoCoarse, kNoCoarse};
        shadowCoarseFrom = kNoCoarse;
    }
};

struct ViewInfo {
    bool hasCamera = false;
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Vec3 position{0.0f}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    float nearClip = 0.3f, farClip = 1000.0f;
    Color background{0.45f, 0.6f, 0.8f, 1.0f};
};

struct PointFlash {
    Vec3 position;
    float range;
    Vec3 color;  // colour × intensity
};

struct LineVertex {
    Vec3 position;
    Color color;
};

// Where a figure was when last drawn, and its stride so far: kept from frame to frame so that
// its walk follows the ground it covers.
struct StrideTrack {
    Vec3 position{0.0f};
    float speed = 0.0f;   // over the ground, negative backing away, smoothed over a few frames
    float turn = 0.0f;    // Stride::turn, smoothed alike
    float cycle = 0.0f;
    bool measured = false;  // seen on two frames at least
    unsigned seen = 0;      // the gathering that saw it last
    int footDown = -1;      // the foot (0 left, 1 right) that came down in the last gathering, or -1
};

// A puff of dust where a heavy foot came down.
struct StepDust {
    Vec3 position{0.0f};
    double born = 0.0;  // game clock
    float scale = 1.0f;
    uint32_t seed = 0;
};

struct FrameScene {
    ViewInfo view;
    // The screen's pixels a metre spans at a metre's depth (a length on screen is its length over
    // its depth times this); 0 without the view's height (CollectOptions::screenHeight).
    float pixelsPerMetre = 0.0f;
    bool sunOn = false;
    Vec3 toSun{0.3f, 0.9f, 0.3f};
    Vec3 sunColor{0.0f};
    Vec3 skyAmbient{0.5f}, groundAmbient{0.3f};
    bool fog = true;
    float fogStart = 40.0f, fogEnd = 220.0f;
    Vec3 horizon{0.7f}, zenith{0.45f, 0.6f, 0.8f};
    float night = 0.0f;  // RenderEnvironment::night()
    bool shadows = false;
    float shadowDistance = 60.0f;  // metres from the camera that shadows reach (they fade out before)
    Mat4 shadowViewProjection{1.0f};
    float shadowTexel = 0.05f;  // metres per shadow-map texel
    // Texels of the map (x, y from the bottom left, width, height) that shadows are looked up
    // in: the view up to the shadow distance as the sun sees it, with a margin for the filter.
    // The shadow pass draws only there.
    std::array<int, 4> shadowRect{0, 0, 0, 0};
    std::vector<PointFlash> flashes;
    std::array<ShapeBatch, kShapeCount> shapes;
    std::vector<Billboard> glowParticles;  // added to what lies behind
    std::vector<Billboard> softParticles;  // blended over it
    std::vector<LineVertex> lineTriangles;
    int lightPools = 0;  // street lamps' pools of light in lineTriangles (StreetLights.h)
    std::vector<Terrain*> terrains;
    HiddenFigures hidden;  // the hero, and the figures that show through it
    float vignette = 0.0f;  // intensity, 0 when off
    Color vignetteColor{0, 0, 0, 1};
    int objects = 0;     // shapes and characters drawn
    int characters = 0;
    int culled = 0;      // instances left out of the camera's view
    // Kept across gatherings (clear leaves them): the figures' strides, by renderer, the bursts'
    // places, the dust of heavy footfalls, and the game clock of the last gathering.
    std::unordered_map<const void*, StrideTrack> strides;
    // Where each playing burst went off (by effect): its particles stay there when the object
    // that set it off is flung away or moves on.
    struct BurstAnchor {
        Vec3 origin{0.0f};
        Quat axes{1, 0, 0, 0};
        unsigned plays = 0;
        unsigned seen = 0;
    };
    std::unordered_map<const void*, BurstAnchor> bursts;
    // The city's dressed boxes (CityLooks), by renderer: every part whichever way the box is
    // seen, with each part's bounding radius, made again only when the box moves, changes
    // colour or the night changes; forgotten once the renderer is gone.
    struct DressedBox {
        Mat4 model{1.0f};
        Color color{};
        uint32_t seed = 0;
        float night = 0.0f;
        std::string look;
        std::vector<CityPart> parts;
        std::vector<float> radii;
        unsigned seen = 0;
    };
    std::unordered_map<const void*, DressedBox> dressed;
    std::vector<StepDust> stepDust;
    double strideClock = -1.0;
    unsigned gathering = 0;

    void clear();
};

struct CollectOptions {
    float aspect = 16.0f / 9.0f;
    int shadowMapSize = 2048;
    bool shadows = true;
    // The view's height in pixels: round shapes smaller on screen than a few pixels take their
    // coarse surface. 0: every shape keeps its full one.
    int screenHeight = 0;
};

// Below these radii (a shape's bounding sphere, in screen pixels or shadow-map texels) a round
// shape is drawn with its coarse surface.
constexpr float kCoarseBelowPixels = 5.0f;
constexpr float kCoarseBelowTexels = 4.0f;

// Fills `scene` (cleared first) from the world's active camera, lights, renderers, effects,
// lines, terrains and post-process profiles.
void collectScene(World& world, const CollectOptions& options, FrameScene& scene);

// Follows a figure (any key that stays its own while it is drawn) to the position of `model` at
// game time `dt` after the last gathering: its speed along its facing and its stride cycle,
// which advances by the ground covered over strideLength(leg, speed), so a standing foot stays
// where it was put. None until the figure has been seen twice in a row, and after it jumps
// elsewhere. The track's footDown tells which foot came down on the way (the cycle passing a
// footfall).
std::optional<Stride> trackStride(FrameScene& scene, const void* figure, const Mat4& model, float leg, uint32_t variant, float dt);

// How strongly a figure in animator state `state` shows that it was just struck (it blinks white
// and a burst marks it): 1 at the blow, fading to 0 over the first third of a hit or death state.
float hitMarker(std::string_view state, float normalizedTime);

// The view of a camera at a world position and rotation (perspective, +Z forward).
ViewInfo makeView(const Vec3& position, const Quat& rotation, float fovDegrees, float nearClip, float farClip, float aspect);

}  // namespace st::gl
