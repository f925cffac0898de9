#include "engine/render/gl/HiddenFigures.h"

#include "engine/render/gl/FrameScene.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace st::gl {

static_assert(kShapeCount == 5, "the pass keeps its instances by the five primitive shapes");

namespace {

// The pass's instances: the layout of the renderer's own, so the meshes' colour slot reads
// inside this buffer too (the program does not use it).
struct PassInstance {
    Mat4 model;
    Color color;
};

// Flat colour; `uGrow` metres added on every side of each part (its axes' lengths are its size).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;  // its four columns take the slots 2 to 5
uniform mat4 uViewProj;
uniform float uGrow;
void main() {
    mat4 m = iModel;
    vec3 size = vec3(length(m[0].xyz), length(m[1].xyz), length(m[2].xyz));
    vec3 grown = aPosition * (size + 2.0 * uGrow) / max(size, vec3(1e-4));
    gl_Position = uViewProj * (m * vec4(grown, 1.0));
}
)";

const char* kFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

const void* offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The pixel rectangle (x, y from the bottom left, width, height) a sphere covers on screen; the
// whole screen when it reaches behind the eye.
void screenRect(const Mat4& viewProjection, const Vec3& centre, float radius, int width, int height, int out[4]) {
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = centre + Vec3(i & 1 ? radius : -radius, i & 2 ? radius : -radius, i & 4 ? radius : -radius);
        const Vec4 clip = viewProjection * Vec4(corner, 1.0f);
        if (clip.w <= 1e-3f) {
            x0 = y0 = -1;
            x1 = y1 = 1;
            break;
        }
        x0 = std::min(x0, clip.x / clip.w), x1 = std::max(x1, clip.x / clip.w);
        y0 = std::min(y0, clip.y / clip.w), y1 = std::max(y1, clip.y / clip.w);
    }
    auto px = [](float ndc, int size) { return static_cast<int>(std::clamp((ndc + 1.0f) * 0.5f, 0.0f, 1.0f) * static_cast<float>(size)); };
    out[0] = px(x0, width);
    out[1] = px(y0, height);
    out[2] = std::max(0, px(x1, width) + 1 - out[0]);
    out[3] = std::max(0, px(y1, height) + 1 - out[1]);
}

// Bits of stencil of the bound framebuffer: the window's own, or a framebuffer object's.
int stencilBits() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint type = GL_NONE, bits = 0;
    const GLenum attachment = bound == 0 ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (glGetError() != GL_NO_ERROR || type == GL_NONE) return 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
    return glGetError() == GL_NO_ERROR ? bits : 0;
}

}  // namespace

void HiddenFigures::add(bool hero, bool showsThrough, const std::vector<RigPart>& rigParts, const Mat4& model,
                        const Vec3& centre, float radius) {
    if (hero) {
        // One hero is outlined against: the first in view.
        if (!heroParts.empty()) return;
        for (const RigPart& p : rigParts) heroParts.push_back(Part{p.shape, model * p.model});
        heroCentre = centre;
        // `radius` reaches the whole height from the middle; the figure itself, arms out, keeps
        // within six tenths of it, and the pass's screen rectangle follows this.
        heroRadius = 0.6f * radius;
        return;
    }
    if (!showsThrough) return;
    figures.push_back(Figure{centre, radius, parts.size(), rigParts.size()});
    for (const RigPart& p : rigParts) parts.push_back(Part{p.shape, model * p.model});
}

void HiddenFigures::clear() {
    heroParts.clear();
    parts.clear();
    figures.clear();
    heroRadius = 0.0f;
}

bool HiddenFigurePass::build() {
    std::string error;
    program_ = buildProgram("hidden-figures", kVertex, kFragment, error);
    if (!program_) return false;
    instances_ = makeBuffer();
    built_ = true;
    return true;
}

int HiddenFigurePass::draw(const HiddenFigures& f, const ViewInfo& view, int width, int height, const Meshes& hero,
                           const Meshes& figureMeshes) {
    const size_t shapes = hero.vaos.size();
    if (!built_ || f.heroParts.empty() || f.figures.empty() || width <= 0 || height <= 0) return 0;
    if (stencilBits() < 2) return 0;

    // Only figures further from the eye than the hero's near side whose rectangle on screen
    // meets the hero's.
    int rect[4];
    screenRect(view.viewProjection, f.heroCentre, f.heroRadius, width, height, rect);
    const float heroNear = glm::length(f.heroCentre - view.position) - f.heroRadius;
    std::vector<const HiddenFigures::Figure*> behind;
    int x0 = width, y0 = height, x1 = 0, y1 = 0;  // where those figures are, within the hero's rectangle
    for (const HiddenFigures::Figure& fig : f.figures) {
        if (glm::length(fig.centre - view.position) + fig.radius < heroNear) continue;
        int r[4];
        screenRect(view.viewProjection, fig.centre, fig.radius + outlineWidth, width, height, r);
        const int l = std::max(r[0], rect[0]), b = std::max(r[1], rect[1]);
        const int rr = std::min(r[0] + r[2], rect[0] + rect[2]), t = std::min(r[1] + r[3], rect[1] + rect[3]);
        if (l >= rr || b >= t) continue;
        x0 = std::min(x0, l), y0 = std::min(y0, b), x1 = std::max(x1, rr), y1 = std::max(y1, t);
        behind.push_back(&fig);
    }
    if (behind.empty()) return 0;

    // Instances grouped by shape: the hero's, then the figures'.
    std::array<size_t, 5> heroFirst{}, heroCount{}, figFirst{}, figCount{};
    std::vector<PassInstance> data;
    for (size_t s = 0; s < shapes; ++s) {
        const auto shape = static_cast<MeshShape>(s);
        heroFirst[s] = data.size();
        for (const HiddenFigures::Part& p : f.heroParts)
            if (p.shape == shape) data.push_back(PassInstance{p.model, Color{}});
        heroCount[s] = data.size() - heroFirst[s];
        figFirst[s] = data.size();
        for (const HiddenFigures::Figure* fig : behind)
            for (size_t i = fig->first; i < fig->first + fig->count; ++i)
                if (f.parts[i].shape == shape) data.push_back(PassInstance{f.parts[i].model, Color{}});
        figCount[s] = data.size() - figFirst[s];
    }
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(PassInstance)), data.data(), GL_STREAM_DRAW);

    int calls = 0;
    auto drawShapes = [&](const Meshes& meshes, const std::array<size_t, 5>& first, const std::array<size_t, 5>& count) {
        for (size_t s = 0; s < shapes; ++s) {
            if (count[s] == 0) continue;
            glBindVertexArray(meshes.vaos[s]);
            glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
            const size_t base = first[s] * sizeof(PassInstance);
            for (unsigned k = 0; k < 4; ++k)
                glVertexAttribPointer(shaders::kInstanceModel + k, 4, GL_FLOAT, GL_FALSE, sizeof(PassInstance),
                                      offset(base + offsetof(PassInstance, model) + k * sizeof(Vec4)));
            glVertexAttribPointer(shaders::kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(PassInstance),
                                  offset(base + offsetof(PassInstance, color)));
            glDrawElementsInstanced(GL_TRIANGLES, meshes.indexCounts[s], GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count[s]));
            ++calls;
        }
    };
    auto setColor = [&](const Color& c) { glUniform4f(uniform(program_, "uColor"), c.r, c.g, c.b, c.a); };

    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);

    glUseProgram(program_.id());
    glUniformMatrix4fv(uniform(program_, "uViewProj"), 1, GL_FALSE, &view.viewProjection[0][0]);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);

    // 1: where the hero is the nearest surface (its own depth, pulled a hair nearer).
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glUniform1f(uniform(program_, "uGrow"), 0.0f);
    drawShapes(hero, heroFirst, heroCount);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // 2: the hidden figures' fill over it, once a pixel (the second bit marks it done).
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_GREATER);
    glStencilFunc(GL_EQUAL, 1, 0x3);
    glStencilMask(0x2);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);  // 1 becomes 3 under the write mask
    setColor(fillColor);
    drawShapes(figureMeshes, figFirst, figCount);

    // 3: the outline: the parts grown, on the hero's pixels the fill left.
    glUniform1f(uniform(program_, "uGrow"), outlineWidth);
    setColor(outlineColor);
    drawShapes(figureMeshes, figFirst, figCount);

    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    return calls;
}

void Renderer::hiddenFiguresPass(int width, int height) {
    HiddenFigurePass::Meshes full, coarse;
    for (size_t i = 0; i < shapes_.size(); ++i) {
        for (auto [meshes, surface] : {std::pair{&full, Surface::Full}, std::pair{&coarse, Surface::Coarse}}) {
            const auto [vao, count] = surfaceOf(shapes_[i], surface);
            meshes->vaos[i] = vao->id(), meshes->indexCounts[i] = count;
        }
    }
    stats_.drawCalls += hiddenFigures_.draw(scene_.hidden, scene_.view, width, height, full, coarse);
}

}  // namespace st::gl
