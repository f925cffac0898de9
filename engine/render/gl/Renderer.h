// Draws a world into the current OpenGL 3.3 context: the sky, the sun's shadow map, instanced
// shapes and characters (one draw call per primitive shape, whatever the number of objects or
// colours), terrains, lines, particles, the vignette, then the interface, the minimap, the
// advertising overlay and, when asked, the debug overlay.
#pragma once

#include "engine/render/gl/InterfaceDrawing.h"
#include "engine/render/gl/DebugOverlay.h"
#include "engine/render/gl/Font.h"
#include "engine/render/gl/FrameScene.h"
#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/TerrainMesh.h"
#include "engine/render/gl/UiBatch.h"

#include <array>
#include <utility>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace st {
class Terrain;
class World;
}  // namespace st

namespace st::gl {

struct RendererOptions {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    int shadowMapSize = 2048;
    bool shadows = true;
    // Taps of the shadow filter: 4 (softer edges) or 1; 0 takes 1 where the GL is software (its
    // lookups are the lit pass's largest cost there) and 4 elsewhere.
    int shadowTaps = 0;
    // Waits for the GL after each pass (glFinish) to time the passes one by one: slower frames,
    // for measuring only.
    bool timePasses = false;
    // Called after each pass of the warm-up has been drawn (and its machine code built): where
    // the client hands the compiler's pages back, so that they are counted for one build at a time.
    std::function<void()> afterWarmUpPass;
};

// Milliseconds of the last frame by pass, filled when RendererOptions::timePasses is set.
struct PassTimes {
    double gather = 0, upload = 0, shadow = 0, clear = 0, opaque = 0, sky = 0, transparent = 0, interface = 0;
    double total() const { return gather + upload + shadow + clear + opaque + sky + transparent + interface; }
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;       // shape instances drawn in the main pass
    int shadowInstances = 0; // shape instances drawn into the shadow map
    double shadowArea = 0;   // share of the shadow map's texels the shadow pass draws in
    bool shadowKept = false; // the shadow map of the frame before served: nothing in it changed
    long triangles = 0;      // triangles sent, all passes
    int objects = 0;         // renderers and characters in view or casting shadows
    int characters = 0;
    int culled = 0;
    int particles = 0;
    int uiQuads = 0;
    size_t terrainBytes = 0;  // terrain data sent to the GPU this frame
    PassTimes passes;
};

class Renderer {
public:
    explicit Renderer(RendererOptions options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when a shader did not build (error() says why); nothing is drawn then.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // False when the font could not be read: text is left out.
    bool hasFont() const { return font_.loaded(); }

    // Draws one frame of `width` × `height` pixels into the bound framebuffer: prepare, then draw.
    void render(World& world, int width, int height);
    // A frame in three steps, which let software GL draw one frame while the next is worked out:
    // prepare, on the CPU alone (what is in view, how the figures stand, the lights, the
    // interface's layout), touches no GL state and can run while the GL still draws the frame
    // before; sendShadows sends the instances and the shadow map off, before the frame before is
    // swapped, whose wait then covers the map's drawing; draw sends the rest (flushed, not waited
    // for). draw prepares the frame and sends its shadows itself when they have not been.
    void prepare(World& world, int width, int height);
    void sendShadows();
    void draw(World& world, int width, int height);
    // Gathers the frame without drawing it: the figures' strides follow the world as if it had
    // been drawn (render does this first).
    void observe(World& world, int width, int height);

    bool debugOverlay = false;
    float density = 1.0f;  // pixels per density-independent point of the display (banners)
    FrameGraph& frameGraph() { return graph_; }
    const RenderStats& stats() const { return stats_; }
    int shadowTaps() const { return shadowTaps_; }
    const FrameScene& lastScene() const { return scene_; }
    Font& font() { return font_; }

    // The frame just drawn, RGBA, top row first.
    std::vector<uint8_t> readPixels(int width, int height) const;

private:
    struct ShapeMesh {
        VertexArray vao, plainVao;  // the full surface; the plain one (MeshData::plainIndices), if any
        Buffer vertices, indices, plainIndices, instances;
        GLsizei indexCount = 0, plainCount = 0;
        // The coarse surface (makeCoarseShape) of a round shape, over vertices of its own.
        VertexArray coarseVao;
        Buffer coarseVertices, coarseIndices;
        GLsizei coarseCount = 0;
    };
    enum class Surface { Full, Plain, Coarse };
    // A mesh's vertex array and index count for a surface; a shape without it has its full one.
    static std::pair<const VertexArray*, GLsizei> surfaceOf(const ShapeMesh& mesh, Surface surface);
    // The lit programs come in one build per count of point lights they add up (a frame uses
    // the smallest that holds its flashes; the unused lights are dark).
    static constexpr std::array<int, 5> kPointLightCounts{0, 1, 2, 4, 8};
    struct Programs {
        std::array<Program, kPointLightCounts.size()> lit, terrain;
        Program depth, depthTerrain, sky, billboard, line, vignette, ui;
    };

    void buildPrograms();
    void buildMeshes();
    void buildShadowMap(int side);
    void warmUp();
    void uploadInstances();
    size_t lightVariant() const;
    void setLighting(const Program& p, int pointLights) const;
    void drawInstances(ShapeMesh& mesh, size_t first, size_t count, Surface surface = Surface::Full);
    bool shadowPass();  // whether it drew the map anew
    void layOutInterface(World& world, int width, int height);
    void clearDepthAndStencil(GLbitfield also);
    void skyPass();
    void opaquePass();
    void transparentPass();
    void hiddenFiguresPass(int width, int height);  // HiddenFigures.cpp
    void particlePass();
    void linePass(const std::vector<LineVertex>& vertices, GLenum mode);
    void vignettePass(int width, int height);
    void uiPass(int width, int height);
    GLuint atlasTexture(const FontAtlas* atlas);

    RendererOptions options_;
    std::string error_;
    Programs programs_;
    std::array<ShapeMesh, kShapeCount> shapes_;
    std::array<size_t, kShapeCount> transparentOffset_{}, shadowOffset_{};
    Framebuffer shadowFbo_;
    Texture shadowMap_;
    // What the shadow map holds: its projection, rectangle, casters and terrains. A frame with
    // the same draws nothing into it.
    struct ShadowContent {
        bool valid = false;
        Mat4 viewProjection{1.0f};
        std::array<int, 4> rect{};
        std::array<std::vector<Instance>, kShapeCount> casters;
        std::vector<const Terrain*> terrains;
    } shadowContent_;
    bool shadowUnchanged(bool terrainsEdited);
    bool terrainsEdited_ = false;
    int shadowTaps_ = 4;
    bool prepared_ = false;     // prepare ran for the frame draw sends next
    bool shadowsSent_ = false;  // and sendShadows
    bool shadowDrawn_ = false;  // the shadow map was drawn anew for it
    std::chrono::steady_clock::time_point lapStart_;  // timePasses: the end of the last pass timed
    void lap(double& into);
    bool softwareGl_ = false;  // the GL draws on the CPU (Mesa's llvmpipe or the like)
    VertexArray emptyVao_;
    VertexArray billboardVao_, lineVao_, uiVao_;
    Buffer billboardCorners_, billboardInstances_, lineVertices_, uiVertices_;
    std::unordered_map<const Terrain*, std::unique_ptr<TerrainMesh>> terrains_;
    std::unordered_map<const FontAtlas*, Texture> atlasTextures_;
    Font font_;
    FrameScene scene_;
    HiddenFigurePass hiddenFigures_;
    UiBatch ui_;
    InterfaceMemory interface_;
    FrameGraph graph_;
    RenderStats stats_;
    std::vector<Instance> upload_;
    std::vector<LineVertex> debugLines_;
};

}  // namespace st::gl
