// The 2D layer of a frame as vertices for the interface shader: rectangles with rounded corners
// and borders, ellipses, radial fills and text, in drawing order, split into runs that share a
// texture. Pixels, origin top left, y down.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/Font.h"
#include "engine/ui/UiLayout.h"

#include <string_view>
#include <vector>

namespace st::gl {

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float localX, localY, halfW, halfH;
    float mode, radius, fill, border;
};

struct UiRun {
    const FontAtlas* atlas;  // null: shapes only
    size_t first, count;     // vertices
};

enum class UiShape { Rect = 0, Glyph = 1, Ellipse = 2, Radial = 3 };

class UiBatch {
public:
    void clear();
    // A rectangle; `radius` rounds its corners, `border` > 0 draws only an outline that wide.
    void rect(const ScreenRect& r, const Color& c, float radius = 0.0f, float border = 0.0f);
    void ellipse(const ScreenRect& r, const Color& c, float border = 0.0f);
    // The part of a rectangle swept clockwise from the top up to `fill` (0..1) of a turn.
    void radial(const ScreenRect& r, const Color& c, float fill, float radius = 0.0f);
    // Text in a box at a pixel size, aligned.
    void text(Font& font, std::string_view s, const ScreenRect& box, float pixelSize, const Color& c, HAlign h = HAlign::Centre,
              VAlign v = VAlign::Middle);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiRun>& runs() const { return runs_; }
    // Number of shapes and glyphs added.
    int quads() const { return static_cast<int>(vertices_.size() / 6); }

private:
    void quad(const ScreenRect& r, const Color& c, UiShape mode, float radius, float fill, float border, const FontAtlas* atlas,
              float u0 = 0, float v0 = 0, float u1 = 0, float v1 = 0);
    std::vector<UiVertex> vertices_;
    std::vector<UiRun> runs_;
};

}  // namespace st::gl
