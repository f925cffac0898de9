#include "engine/render/gl/Renderer.h"

#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"
#include "engine/render/gl/AdOverlay.h"
#include "engine/render/gl/InterfaceDrawing.h"
#include "engine/render/gl/PrimitiveMeshes.h"
#include "engine/render/gl/Shaders.h"
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace st::gl {

namespace {

void* offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

void uniform3(const Program& p, const char* name, const Vec3& v) { glUniform3f(uniform(p, name), v.x, v.y, v.z); }
void uniform1(const Program& p, const char* name, float v) { glUniform1f(uniform(p, name), v); }
void uniformInt(const Program& p, const char* name, int v) { glUniform1i(uniform(p, name), v); }
void uniformMat(const Program& p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(uniform(p, name), 1, GL_FALSE, &m[0][0]);
}

// Whether the context is drawn by the CPU (Mesa's llvmpipe or softpipe, or another software
// rasteriser): there every texture lookup of a pixel shader is paid in instructions.
bool softwareGl() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string r = name;
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("Software Rasterizer") != std::string::npos;
}

constexpr int kWarmUpShadowMap = 64;  // texels a side; a power of two, as the full map's

const Mat4 kToTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));

}  // namespace

Renderer::Renderer(RendererOptions options) : options_(std::move(options)) {
    buildPrograms();
    if (!ok()) return;
    buildMeshes();
    // The warm-up draws into a small shadow map of the same kind (the machine code does not
    // depend on its size); the full map, 8 MB that the GL fills at once, comes after the
    // compiler is done.
    buildShadowMap(kWarmUpShadowMap);
    hiddenFigures_.build();
    // Every program is built: the GLSL compiler's built-in function library (6 MB on Mesa) can
    // go. A program built later would bring it back.
    glReleaseShaderCompiler();
    if (!options_.fontPath.empty()) font_.load(options_.fontPath);
    warmUp();
    buildShadowMap(options_.shadowMapSize);
}

// Software GL builds a program's machine code for each set of states it is drawn with, at the
// first such draw, and each build touches 20-25 MB of the compiler's own code. A frame made up
// here and drawn through the passes themselves builds them all before the first frame, while the
// process holds least, instead of in the first frame or in the middle of a fight: every shape
// opaque, see-through and casting a shadow, a terrain, each count of flashes, both kinds of
// particle, a ribbon and the debug lines, a figure behind the hero, the vignette and the
// interface. Every instance is squeezed to nothing; what the sky and the vignette paint is
// painted over by the first frame, which covers every pixel, and is never shown.
void Renderer::warmUp() {
    constexpr int kSide = 64;  // the made-up frame's size: the states do not depend on it
    const Instance nothing{Mat4(0.0f), Color{0, 0, 0, 0.5f}};
    FrameScene& s = scene_;
    s.view.hasCamera = true;
    s.view.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 1000.0f);
    s.view.viewProjection = s.view.projection;  // the eye at the origin, looking down -z
    s.shadows = options_.shadows && static_cast<bool>(shadowMap_);
    s.shadowViewProjection = s.view.viewProjection;  // the sun sees what the camera sees
    s.shadowRect = {0, 0, 1, 1};
    s.softParticles = s.glowParticles = {Billboard{Vec3(0.0f), 0.0f, Color{0, 0, 0, 0}}};
    s.lineTriangles.assign(3, LineVertex{Vec3(0.0f), Color{0, 0, 0, 0}});
    // The figures behind the hero take the round shapes' coarse surfaces, whose vertices are laid
    // out apart from the full ones': a box and a ball for each.
    s.hidden.heroParts = {HiddenFigures::Part{MeshShape::Box, Mat4(0.0f)}, HiddenFigures::Part{MeshShape::Sphere, Mat4(0.0f)}};
    s.hidden.heroCentre = Vec3(0, 0, -5);
    s.hidden.heroRadius = 1.0f;
    s.hidden.parts = s.hidden.heroParts;
    s.hidden.figures = {HiddenFigures::Figure{Vec3(0, 0, -10), 1.0f, 0, 2}};
    s.vignette = 0.5f;
    // A terrain of one flat cell, a metre across, in view 5 m ahead: the passes draw only the
    // parts of a terrain in their view. Its layer map is 3 texels a side: software GL builds
    // other code for a texture whose sides are not powers of two, and the levels' maps are not.
    // The passes look its mesh up by the pointer alone.
    TerrainData flat;
    flat.resize(2, 2, 3, 3, 1, Vec3(1.0f, 0.0f, 1.0f));
    flat.setPosition(Vec3(-0.5f, 0.0f, -5.5f));
    const auto* key = reinterpret_cast<const Terrain*>(&flat);
    terrains_[key] = std::make_unique<TerrainMesh>();
    terrains_[key]->update(flat);
    ui_.clear();
    // The interface's quads lie left of the screen: drawn, so their states are built, but clipped
    // away (a quad without colour or size would not be drawn at all).
    const ScreenRect aside{-64.0f, 0.0f, 8.0f, 8.0f};
    ui_.rect(aside, Color{0, 0, 0, 1});
    if (font_.loaded()) ui_.text(font_, "0", aside, 6.0f, Color{0, 0, 0, 1});  // a glyph atlas bound

    auto built = [this] {
        if (!options_.afterWarmUpPass) return;
        glFinish();
        options_.afterWarmUpPass();
    };
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // The shapes, then the terrain alone: one program's build at a time between hand-backs.
    for (const bool terrain : {false, true}) {
        for (ShapeBatch& b : s.shapes)
            b.opaque = b.transparent = b.shadow = terrain ? std::vector<Instance>{} : std::vector<Instance>{nothing};
        s.terrains.assign(terrain ? 1 : 0, const_cast<Terrain*>(key));
        uploadInstances();
        shadowPass();
        built();
        glViewport(0, 0, kSide, kSide);
        clearDepthAndStencil(0);
        for (const int count : kPointLightCounts) {
            s.flashes.assign(static_cast<size_t>(count), PointFlash{Vec3(0.0f), 1.0f, Vec3(0.0f)});
            opaquePass();
            built();
            if (terrain) continue;
            transparentPass();
            built();
        }
    }
    skyPass();
    built();
    hiddenFiguresPass(kSide, kSide);
    built();
    linePass(s.lineTriangles, GL_TRIANGLES);
    particlePass();
    glDisable(GL_DEPTH_TEST);
    linePass(s.lineTriangles, GL_LINES);
    glEnable(GL_DEPTH_TEST);
    built();
    vignettePass(kSide, kSide);
    uiPass(kSide, kSide);
    glFinish();
    built();
    // Then the frame's own order, twice, with something in every pass: a pass's code also
    // depends on states that the passes before it leave behind, which the second time round
    // meets as every frame after the first does.
    for (ShapeBatch& b : s.shapes) b.opaque = b.transparent = b.shadow = {nothing};
    s.terrains.assign(1, const_cast<Terrain*>(key));
    s.flashes.clear();
    uploadInstances();
    for (int round = 0; round < 2; ++round) {
        shadowContent_ = ShadowContent{};
        shadowPass();
        glViewport(0, 0, kSide, kSide);
        clearDepthAndStencil(0);
        opaquePass();
        skyPass();
        hiddenFiguresPass(kSide, kSide);
        linePass(s.lineTriangles, GL_TRIANGLES);
        transparentPass();
        particlePass();
        vignettePass(kSide, kSide);
        uiPass(kSide, kSide);
        built();
    }

    terrains_.erase(key);
    scene_ = FrameScene{};
    shadowContent_ = ShadowContent{};  // the first frame draws its own shadows
    terrainsEdited_ = false;
    ui_.clear();
    glBindVertexArray(0);
    glUseProgram(0);
    stats_ = RenderStats{};
}

// One instance buffer per shape: what the camera sees (opaque, then transparent), then the
// shadow casters.
void Renderer::uploadInstances() {
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const ShapeBatch& b = scene_.shapes[i];
        upload_.clear();
        upload_.insert(upload_.end(), b.opaque.begin(), b.opaque.end());
        transparentOffset_[i] = upload_.size();
        upload_.insert(upload_.end(), b.transparent.begin(), b.transparent.end());
        shadowOffset_[i] = upload_.size();
        upload_.insert(upload_.end(), b.shadow.begin(), b.shadow.end());
        glBindBuffer(GL_ARRAY_BUFFER, shapes_[i].instances.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(), GL_STREAM_DRAW);
    }
}

Renderer::~Renderer() = default;

void Renderer::buildPrograms() {
    namespace s = shaders;
    struct Item {
        Program* target;
        const char* name;
        std::string vs, fs;
    };
    std::vector<Item> items = {
        {&programs_.depth, "depth", s::depthVertex(), s::depthFragment()},
        {&programs_.depthTerrain, "depth-terrain", s::depthTerrainVertex(), s::depthFragment()},
        {&programs_.sky, "sky", s::skyVertex(), s::skyFragment()},
        {&programs_.billboard, "billboard", s::billboardVertex(), s::billboardFragment()},
        {&programs_.line, "line", s::lineVertex(), s::lineFragment()},
        {&programs_.vignette, "vignette", s::screenVertex(), s::vignetteFragment()},
        {&programs_.ui, "ui", s::uiVertex(), s::uiFragment()},
    };
    softwareGl_ = softwareGl();
    shadowTaps_ = options_.shadowTaps == 1 || options_.shadowTaps == 4 ? options_.shadowTaps : softwareGl_ ? 1 : 4;
    for (size_t i = 0; i < kPointLightCounts.size(); ++i) {
        const int points = kPointLightCounts[i];
        items.push_back({&programs_.lit[i], "lit", s::litVertex(), s::litFragment(points, shadowTaps_)});
        items.push_back({&programs_.terrain[i], "terrain", s::terrainVertex(), s::terrainFragment(points, shadowTaps_)});
    }
    for (Item& it : items) {
        *it.target = buildProgram(it.name, it.vs, it.fs, error_);
        if (!*it.target) return;
    }
}

void Renderer::buildMeshes() {
    for (int i = 0; i < kShapeCount; ++i) {
        const MeshData data = makeShape(static_cast<MeshShape>(i));
        ShapeMesh& m = shapes_[static_cast<size_t>(i)];
        auto vertexBuffer = [](Buffer& buffer, const std::vector<MeshVertex>& vertices) {
            buffer = makeBuffer();
            glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
        };
        vertexBuffer(m.vertices, data.vertices);
        m.instances = makeBuffer();
        // One vertex array for the full surface and, where the shape has one, one for its
        // plain surface (the shadow map's), over the same vertices; one for its coarse surface.
        auto vertexArray = [&](VertexArray& vao, Buffer& indices, const std::vector<uint32_t>& list, const Buffer& vertices) {
            vao = makeVertexArray();
            indices = makeBuffer();
            glBindVertexArray(vao.id());
            glBindBuffer(GL_ARRAY_BUFFER, vertices.id());
            glEnableVertexAttribArray(shaders::kPosition);
            glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(shaders::kNormal);
            glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(shaders::kFoot);
            glVertexAttribPointer(shaders::kFoot, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, foot)));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(uint32_t)), list.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, m.instances.id());
            for (unsigned k = 0; k < 5; ++k) {
                glEnableVertexAttribArray(shaders::kInstanceModel + k);
                glVertexAttribDivisor(shaders::kInstanceModel + k, 1);
            }
        };
        vertexArray(m.vao, m.indices, data.indices, m.vertices);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        if (!data.plainIndices.empty()) {
            vertexArray(m.plainVao, m.plainIndices, data.plainIndices, m.vertices);
            m.plainCount = static_cast<GLsizei>(data.plainIndices.size());
        }
        const MeshData coarse = makeCoarseShape(static_cast<MeshShape>(i));
        if (!coarse.indices.empty()) {
            vertexBuffer(m.coarseVertices, coarse.vertices);
            vertexArray(m.coarseVao, m.coarseIndices, coarse.indices, m.coarseVertices);
            m.coarseCount = static_cast<GLsizei>(coarse.indices.size());
        }
    }

    emptyVao_ = makeVertexArray();

    billboardVao_ = makeVertexArray();
    billboardCorners_ = makeBuffer();
    billboardInstances_ = makeBuffer();
    glBindVertexArray(billboardVao_.id());
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, billboardCorners_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, billboardInstances_.id());
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offset(offsetof(Billboard, position)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offset(offsetof(Billboard, color)));
    glVertexAttribDivisor(2, 1);

    lineVao_ = makeVertexArray();
    lineVertices_ = makeBuffer();
    glBindVertexArray(lineVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, lineVertices_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), offset(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), offset(offsetof(LineVertex, color)));

    uiVao_ = makeVertexArray();
    uiVertices_ = makeBuffer();
    glBindVertexArray(uiVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_.id());
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(UiVertex, localX)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(UiVertex, mode)));
    glBindVertexArray(0);
}

void Renderer::buildShadowMap(int side) {
    if (!options_.shadows) return;
    shadowMap_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, shadowMap_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, side, side, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadowFbo_ = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.id(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        shadowFbo_.reset();
        shadowMap_.reset();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

size_t Renderer::lightVariant() const {
    size_t v = 0;
    while (v + 1 < kPointLightCounts.size() && kPointLightCounts[v] < static_cast<int>(scene_.flashes.size())) ++v;
    return v;
}

void Renderer::setLighting(const Program& p, int pointLights) const {
    const FrameScene& s = scene_;
    uniformMat(p, "uViewProj", s.view.viewProjection);
    uniform3(p, "uSunDir", glm::normalize(s.toSun));
    uniform3(p, "uSunColor", s.sunOn ? s.sunColor : Vec3(0.0f));
    uniform3(p, "uSkyAmbient", s.skyAmbient);
    uniform3(p, "uGroundAmbient", s.groundAmbient);
    const bool shadows = s.shadows && shadowMap_;
    uniformInt(p, "uShadowOn", shadows ? 1 : 0);
    uniformMat(p, "uShadowMatrix", kToTexture * s.shadowViewProjection);
    const float radius = s.shadowTexel * static_cast<float>(options_.shadowMapSize) * 0.5f;
    uniform1(p, "uShadowBias", radius > 0.0f ? s.shadowTexel * 1.5f / (4.0f * radius) : 0.0f);
    uniform1(p, "uShadowNormalOffset", s.shadowTexel * 1.5f);
    glUniform2f(uniform(p, "uShadowFade"), s.shadowDistance * 0.8f, s.shadowDistance);
    uniformInt(p, "uShadowMap", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.id() : 0);
    uniform3(p, "uFogColor", s.horizon);
    glUniform2f(uniform(p, "uFogRange"), s.fogStart, s.fogEnd);
    uniformInt(p, "uFogOn", s.fog ? 1 : 0);
    uniform3(p, "uCameraPos", s.view.position);
    for (int i = 0; i < pointLights; ++i) {
        const auto k = static_cast<size_t>(i);
        const PointFlash f = k < s.flashes.size() ? s.flashes[k] : PointFlash{Vec3(0.0f), 1.0f, Vec3(0.0f)};
        char name[32];
        std::snprintf(name, sizeof name, "uPointPos[%d]", i);
        glUniform4f(uniform(p, name), f.position.x, f.position.y, f.position.z, f.range);
        std::snprintf(name, sizeof name, "uPointColor[%d]", i);
        uniform3(p, name, f.color);
    }
}

std::pair<const VertexArray*, GLsizei> Renderer::surfaceOf(const ShapeMesh& mesh, Surface surface) {
    if (surface == Surface::Plain && mesh.plainCount > 0) return {&mesh.plainVao, mesh.plainCount};
    if (surface == Surface::Coarse && mesh.coarseCount > 0) return {&mesh.coarseVao, mesh.coarseCount};
    return {&mesh.vao, mesh.indexCount};
}

void Renderer::drawInstances(ShapeMesh& mesh, size_t first, size_t count, Surface surface) {
    if (count == 0) return;
    const auto [vao, indexCount] = surfaceOf(mesh, surface);
    glBindVertexArray(vao->id());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances.id());
    const size_t base = first * sizeof(Instance);
    for (unsigned k = 0; k < 4; ++k)
        glVertexAttribPointer(shaders::kInstanceModel + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              offset(base + offsetof(Instance, model) + k * sizeof(Vec4)));
    glVertexAttribPointer(shaders::kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), offset(base + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(indexCount / 3) * static_cast<long>(count);
}

bool Renderer::shadowUnchanged(bool terrainsEdited) {
    ShadowContent& c = shadowContent_;
    const auto same = [](const std::vector<Instance>& a, const std::vector<Instance>& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Instance)) == 0);
    };
    bool unchanged = c.valid && !terrainsEdited && c.viewProjection == scene_.shadowViewProjection &&
                     c.rect == scene_.shadowRect &&
                     std::equal(scene_.terrains.begin(), scene_.terrains.end(), c.terrains.begin(), c.terrains.end());
    for (size_t i = 0; unchanged && i < c.casters.size(); ++i) unchanged = same(c.casters[i], scene_.shapes[i].shadow);
    if (unchanged) return true;
    c.valid = true;
    c.viewProjection = scene_.shadowViewProjection;
    c.rect = scene_.shadowRect;
    for (size_t i = 0; i < c.casters.size(); ++i) c.casters[i] = scene_.shapes[i].shadow;
    c.terrains.assign(scene_.terrains.begin(), scene_.terrains.end());
    return false;
}

bool Renderer::shadowPass() {
    if (!scene_.shadows || !shadowFbo_) {
        shadowContent_.valid = false;
        return false;
    }
    if (shadowUnchanged(terrainsEdited_)) {
        stats_.shadowKept = true;
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.id());
    glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
    // Only the part of the map that the view looks shadows up in is cleared and drawn: a point
    // outside it is out of view or beyond the shadows' reach, where they have faded out whatever
    // the map holds.
    glEnable(GL_SCISSOR_TEST);
    glScissor(scene_.shadowRect[0], scene_.shadowRect[1], scene_.shadowRect[2], scene_.shadowRect[3]);
    const double side = options_.shadowMapSize;
    stats_.shadowArea = scene_.shadowRect[2] * static_cast<double>(scene_.shadowRect[3]) / (side * side);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);  // no colour is written, but software GL builds its code for the blend state too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(programs_.depth.id());
    uniformMat(programs_.depth, "uViewProj", scene_.shadowViewProjection);
    // The nearest surface of a closed shape towards the sun is a face turned to it, so the back
    // faces add nothing to the map; planes count from both sides. The sun's projection is not
    // mirrored as the camera's is: its front faces wind the other way.
    glFrontFace(GL_CCW);
    for (size_t i = 0; i < shapes_.size(); ++i) {
        if (static_cast<MeshShape>(i) == MeshShape::Plane) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        const ShapeBatch& b = scene_.shapes[i];
        const size_t coarse = std::min(b.shadowCoarseFrom, b.shadow.size());
        drawInstances(shapes_[i], shadowOffset_[i], coarse, Surface::Plain);
        drawInstances(shapes_[i], shadowOffset_[i] + coarse, b.shadow.size() - coarse, Surface::Coarse);
        stats_.shadowInstances += static_cast<int>(scene_.shapes[i].shadow.size());
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glUseProgram(programs_.depthTerrain.id());
    uniformMat(programs_.depthTerrain, "uViewProj", scene_.shadowViewProjection);
    for (Terrain* t : scene_.terrains) {
        auto it = terrains_.find(t);
        if (it == terrains_.end()) continue;
        // Each tile in the form the camera sees it in, so that it shades itself as it lies.
        it->second->draw(scene_.shadowViewProjection, it->second->detail(scene_.view.position, scene_.pixelsPerMetre));
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void Renderer::skyPass() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // the sky lies on the far plane, where the cleared depth is
    glDepthMask(GL_FALSE);
    glUseProgram(programs_.sky.id());
    const Program& p = programs_.sky;
    uniformMat(p, "uInvViewProj", glm::inverse(scene_.view.viewProjection));
    uniform3(p, "uZenith", scene_.zenith);
    uniform3(p, "uHorizon", scene_.horizon);
    uniform3(p, "uSunDir", glm::normalize(scene_.toSun));
    uniform3(p, "uSunColor", scene_.sunOn ? scene_.sunColor : Vec3(0.0f));
    uniform1(p, "uNight", scene_.night);
    glBindVertexArray(emptyVao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// One pass, depth and colour together. A surface as near as the one drawn before it wins, so
// that of the surfaces at a pixel's nearest depth the last drawn shows. (A depth-only pass ahead
// of this one would shade each pixel once, but software GL sets up and bins every triangle again
// for it on the thread that issues the draws, and that costs more than the shading it saves.)
void Renderer::opaquePass() {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    const size_t variant = lightVariant();
    const int points = kPointLightCounts[variant];
    // What no flash reaches first, without the flashes' lighting; then what they reach.
    for (const bool flashed : {false, true}) {
        const Program& lit = programs_.lit[flashed ? variant : 0];
        bool bound = false;
        for (size_t i = 0; i < shapes_.size(); ++i) {
            const ShapeBatch& b = scene_.shapes[i];
            const size_t first = flashed ? b.flashedFrom : 0, end = flashed ? b.opaque.size() : b.flashedFrom;
            if (first >= end) continue;
            if (!bound) {
                glUseProgram(lit.id());
                setLighting(lit, flashed ? points : 0);
                bound = true;
            }
            // Planes are seen from both sides; closed shapes hide their back faces.
            if (static_cast<MeshShape>(i) == MeshShape::Plane) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            const size_t coarse = std::clamp(b.coarseFrom[flashed ? 1 : 0], first, end);
            drawInstances(shapes_[i], first, coarse - first);
            drawInstances(shapes_[i], coarse, end - coarse, Surface::Coarse);
            stats_.instances += static_cast<int>(end - first);
        }
    }
    glDisable(GL_CULL_FACE);
    const Program& terrain = programs_.terrain[variant];
    glUseProgram(terrain.id());
    setLighting(terrain, points);
    uniformInt(terrain, "uLayers", 1);
    for (Terrain* t : scene_.terrains) {
        auto it = terrains_.find(t);
        if (it == terrains_.end()) continue;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, it->second->colorTexture());
        it->second->draw(scene_.view.viewProjection, it->second->detail(scene_.view.position, scene_.pixelsPerMetre));
        ++stats_.drawCalls;
    }
    glActiveTexture(GL_TEXTURE0);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void Renderer::transparentPass() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    const size_t variant = lightVariant();
    glUseProgram(programs_.lit[variant].id());
    setLighting(programs_.lit[variant], kPointLightCounts[variant]);
    for (size_t i = 0; i < shapes_.size(); ++i) {
        drawInstances(shapes_[i], transparentOffset_[i], scene_.shapes[i].transparent.size());
        stats_.instances += static_cast<int>(scene_.shapes[i].transparent.size());
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void Renderer::particlePass() {
    const size_t soft = scene_.softParticles.size(), glow = scene_.glowParticles.size();
    stats_.particles = static_cast<int>(soft + glow);
    if (soft + glow == 0) return;
    std::vector<Billboard> all;
    all.reserve(soft + glow);
    all.insert(all.end(), scene_.softParticles.begin(), scene_.softParticles.end());
    all.insert(all.end(), scene_.glowParticles.begin(), scene_.glowParticles.end());
    glBindVertexArray(billboardVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, billboardInstances_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Billboard)), all.data(), GL_STREAM_DRAW);
    const Program& p = programs_.billboard;
    glUseProgram(p.id());
    uniformMat(p, "uViewProj", scene_.view.viewProjection);
    uniform3(p, "uRight", scene_.view.right);
    uniform3(p, "uUp", scene_.view.up);
    uniform3(p, "uCameraPos", scene_.view.position);
    uniform3(p, "uFogColor", scene_.horizon);
    glUniform2f(uniform(p, "uFogRange"), scene_.fogStart, scene_.fogEnd);
    uniformInt(p, "uFogOn", scene_.fog ? 1 : 0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    auto draw = [&](size_t first, size_t count, bool additive) {
        if (count == 0) return;
        glBlendFunc(additive ? GL_ONE : GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        uniformInt(p, "uAdditive", additive ? 1 : 0);
        const size_t base = first * sizeof(Billboard);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offset(base + offsetof(Billboard, position)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offset(base + offsetof(Billboard, color)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
        ++stats_.drawCalls;
    };
    draw(0, soft, false);
    draw(soft, glow, true);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::linePass(const std::vector<LineVertex>& v, GLenum mode) {
    if (v.empty()) return;
    glBindVertexArray(lineVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, lineVertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(LineVertex)), v.data(), GL_STREAM_DRAW);
    glUseProgram(programs_.line.id());
    uniformMat(programs_.line, "uViewProj", scene_.view.viewProjection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
    ++stats_.drawCalls;
}

void Renderer::vignettePass(int width, int height) {
    if (scene_.vignette <= 0.0f) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Program& p = programs_.vignette;
    glUseProgram(p.id());
    const Color& c = scene_.vignetteColor;
    glUniform4f(uniform(p, "uColor"), c.r, c.g, c.b, c.a);
    uniform1(p, "uIntensity", scene_.vignette);
    uniform1(p, "uAspect", static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    glBindVertexArray(emptyVao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

GLuint Renderer::atlasTexture(const FontAtlas* atlas) {
    if (!atlas) return 0;
    auto it = atlasTextures_.find(atlas);
    if (it != atlasTextures_.end()) return it->second.id();
    Texture t = makeTexture();
    glBindTexture(GL_TEXTURE_2D, t.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas->pixels.data());
    std::vector<uint8_t>().swap(atlas->pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLuint id = t.id();
    atlasTextures_.emplace(atlas, std::move(t));
    return id;
}

void Renderer::uiPass(int width, int height) {
    stats_.uiQuads = ui_.quads();
    if (ui_.vertices().empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.vertices().size() * sizeof(UiVertex)), ui_.vertices().data(),
                 GL_STREAM_DRAW);
    const Program& p = programs_.ui;
    glUseProgram(p.id());
    glUniform2f(uniform(p, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    uniformInt(p, "uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    for (const UiRun& run : ui_.runs()) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture(run.atlas));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++stats_.drawCalls;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::clearDepthAndStencil(GLbitfield also) {
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | also);
}

// The interface's quads for this frame, on the CPU alone (the debug overlay's go after them).
void Renderer::layOutInterface(World& world, int width, int height) {
    ui_.clear();
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    drawInterface(world, w, h, font_, ui_, &interface_);
    drawMinimap(world, w, h, ui_);
    if (const AdPlatform* ads = world.system<AdPlatform>()) drawAds(*ads, w, h, density, font_, ui_);
}

void Renderer::observe(World& world, int width, int height) {
    CollectOptions co;
    co.aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    co.shadowMapSize = options_.shadowMapSize;
    co.shadows = options_.shadows && static_cast<bool>(shadowMap_);
    co.screenHeight = height;
    collectScene(world, co, scene_);
}

void Renderer::render(World& world, int width, int height) {
    draw(world, width, height);  // which prepares the frame and sends its shadows first
}

// With timePasses, each pass's time runs from the end of the one before to the GL's finishing it.
void Renderer::lap(double& into) {
    if (!options_.timePasses) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    into = std::chrono::duration<double, std::milli>(now - lapStart_).count();
    lapStart_ = now;
}

void Renderer::prepare(World& world, int width, int height) {
    stats_ = RenderStats{};
    prepared_ = shadowsSent_ = false;
    if (!ok() || width <= 0 || height <= 0) return;
    lapStart_ = std::chrono::steady_clock::now();
    observe(world, width, height);
    stats_.objects = scene_.objects;
    stats_.characters = scene_.characters;
    stats_.culled = scene_.culled;
    layOutInterface(world, width, height);
    if (options_.timePasses)
        stats_.passes.gather = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lapStart_).count();
    prepared_ = true;
}

void Renderer::sendShadows() {
    if (!prepared_ || shadowsSent_) return;
    shadowsSent_ = true;
    if (options_.timePasses) {
        glFinish();
        lapStart_ = std::chrono::steady_clock::now();
    }
    // Terrains: bring the GPU copies up to date (only edited blocks travel) and drop the gone.
    std::unordered_set<const Terrain*> seen;
    for (Terrain* t : scene_.terrains) {
        seen.insert(t);
        auto& mesh = terrains_[t];
        if (!mesh) mesh = std::make_unique<TerrainMesh>();
        stats_.terrainBytes += mesh->update(t->terrainData());
    }
    terrainsEdited_ = stats_.terrainBytes > 0;
    for (auto it = terrains_.begin(); it != terrains_.end();)
        it = seen.count(it->first) ? std::next(it) : terrains_.erase(it);

    uploadInstances();
    lap(stats_.passes.upload);

    glFrontFace(GL_CW);  // the world's axes are left-handed on screen
    glCullFace(GL_BACK);
    shadowDrawn_ = shadowPass();
    // Software GL draws the map on its own threads once it is sent off.
    if (shadowDrawn_ && softwareGl_) glFlush();
}

void Renderer::draw(World& world, int width, int height) {
    if (!prepared_) prepare(world, width, height);
    const bool sentBefore = shadowsSent_;
    sendShadows();
    prepared_ = shadowsSent_ = false;
    if (!ok() || width <= 0 || height <= 0) return;
    // The first draw that reads a map still being drawn waits far longer for it than a wait for
    // the GL does. A map sent before the swap of the frame before is done by now: the swap waited
    // for it too.
    if (shadowDrawn_ && softwareGl_ && !sentBefore) glFinish();
    lap(stats_.passes.shadow);
    glViewport(0, 0, width, height);
    glClearColor(0.05f, 0.05f, 0.07f, 1.0f);
    // With a camera the sky covers every pixel the objects leave, so colour needs no clearing.
    // The stencil is cleared with the depth: the two share their pixels, and clearing one alone
    // leaves the GL the other to keep; the figures seen through the hero start from it clear.
    clearDepthAndStencil(scene_.view.hasCamera ? 0 : GL_COLOR_BUFFER_BIT);
    lap(stats_.passes.clear);
    if (scene_.view.hasCamera) {
        opaquePass();
        // Software GL rasterises the opaque scene on its own threads once it is sent off, while
        // this thread sends the rest of the frame.
        if (softwareGl_) glFlush();
        lap(stats_.passes.opaque);
        // After the opaque objects, at the far plane: only the pixels they left are shaded.
        skyPass();
        lap(stats_.passes.sky);
        hiddenFiguresPass(width, height);
        linePass(scene_.lineTriangles, GL_TRIANGLES);
        transparentPass();
        particlePass();
        if (debugOverlay) {
            debugLines_.clear();
            collectDebugLines(world, debugLines_);
            glDisable(GL_DEPTH_TEST);
            linePass(debugLines_, GL_LINES);
            glEnable(GL_DEPTH_TEST);
        }
        vignettePass(width, height);
        lap(stats_.passes.transparent);
    }

    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    if (debugOverlay) {
        char caption[160];
        std::snprintf(caption, sizeof caption, "%.1f ms  |  %d draws  %d shapes  %d characters  %d culled",
                      static_cast<double>(graph_.average()), stats_.drawCalls, stats_.instances, stats_.characters,
                      stats_.culled);
        graph_.draw(w, h, caption, font_, ui_);
    }
    uiPass(width, height);
    glBindVertexArray(0);
    glUseProgram(0);
    // Sent off now: software GL starts on the picture while the caller goes on to the next
    // frame's step, and the swap waits for what is left of it.
    glFlush();
    lap(stats_.passes.interface);
}

std::vector<uint8_t> Renderer::readPixels(int width, int height) const {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL reads bottom row first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                    flipped.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * row));
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

}  // namespace st::gl
