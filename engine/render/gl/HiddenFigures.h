// Figures hidden behind the hero drawn through it: where a figure whose renderer asks for it
// (MeshRenderer::showHidden, the enemies) stands behind a figure with the hero's look, its shape
// shows over the hero as a bright outline around a faint fill, so a soldier behind the giant's
// back is not lost. Figures hidden by anything else (a building) stay hidden.
//
// The pass works with the stencil buffer after the opaque shapes are drawn: the pixels where the
// hero is the nearest surface are marked, then the hidden figures' parts are drawn where the
// depth test fails against it (the fill), then the same parts grown by the outline's width
// around them. Without a stencil buffer it draws nothing.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/CharacterRig.h"
#include "engine/render/gl/GlObjects.h"

#include <array>
#include <vector>

namespace st::gl {

struct ViewInfo;

// The figures of one frame that take part: the hero's parts, and the parts of the figures that
// show through it, each figure with its bounding sphere.
struct HiddenFigures {
    struct Part {
        MeshShape shape;
        Mat4 model;
    };
    struct Figure {
        Vec3 centre;
        float radius;
        size_t first, count;  // its parts in `parts`
    };
    std::vector<Part> heroParts;
    Vec3 heroCentre{0.0f};
    float heroRadius = 0.0f;
    std::vector<Part> parts;
    std::vector<Figure> figures;

    // A figure in view, at `model`, with its rig's parts and bounding sphere: kept when it is a
    // hero or shows through one.
    void add(bool hero, bool showsThrough, const std::vector<RigPart>& rigParts, const Mat4& model, const Vec3& centre,
             float radius);
    void clear();
};

class HiddenFigurePass {
public:
    // Builds the pass's program and buffer; false (and nothing drawn later) when they fail.
    bool build();
    // The renderer's primitive meshes by MeshShape: vertex arrays and index counts. Their
    // instance attributes are pointed at this pass's own buffer while it draws.
    struct Meshes {
        std::array<GLuint, 5> vaos{};
        std::array<GLsizei, 5> indexCounts{};
    };
    // Draws the hidden figures over the hero into the bound framebuffer, whose depth holds the
    // opaque shapes and whose stencil is clear (the frame's clear sets it to 0): the hero with
    // `hero`, the surfaces he is drawn with in the frame, and the figures with `figureMeshes` (a
    // faint fill and an outline need no more than the coarse surfaces). Returns the draw calls
    // made.
    int draw(const HiddenFigures& figures, const ViewInfo& view, int width, int height, const Meshes& hero,
             const Meshes& figureMeshes);

    float outlineWidth = 0.14f;                  // metres the outline stands out of the figure
    Color outlineColor{1.0f, 0.32f, 0.18f, 0.9f};
    Color fillColor{1.0f, 0.4f, 0.25f, 0.22f};

private:
    Program program_;
    Buffer instances_;
    bool built_ = false;
};

}  // namespace st::gl
