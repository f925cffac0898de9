/*
 * Gathers a frame's interface shapes and glyphs as six vertices each, in the order they are added.
 * Every public shape call ends in quad, which also splits the vertices into runs by font atlas;
 * clear empties both lists together, since runs index into the vertices.
 */
#include "engine/render/gl/UiBatch.h"

#include <cmath>

namespace st::gl {

void UiBatch::clear() {
    vertices_.clear();
    runs_.clear();
}

void UiBatch::quad(const ScreenRect& r, const Color& c, UiShape mode, float radius, float fill, float border,
                   const FontAtlas* atlas, float u0, float v0, float u1, float v1) {
    if (r.width <= 0.0f || r.height <= 0.0f || c.a <= 0.0f) return;
    // Only the latest run can grow, which keeps the drawing order: a rectangle, a text and another
    // rectangle make three runs.
    if (runs_.empty() || runs_.back().atlas != atlas) runs_.push_back(UiRun{atlas, vertices_.size(), 0});
    // Shapes get a pixel of margin so that their smoothed edges are not cut off.
    const float m = mode == UiShape::Glyph ? 0.0f : 1.0f;
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float x0 = r.x - m, y0 = r.y - m, x1 = r.x + r.width + m, y1 = r.y + r.height + m;
    // Local coordinates are pixels from the shape's centre and include the margin: a rectangle 20
    // wide has halfW 10 and localX from -11 to 11.
    auto v = [&](float x, float y, float u, float vv) {
        return UiVertex{x, y, u, vv, c.r, c.g, c.b, c.a, x - (r.x + hw), y - (r.y + hh), hw, hh,
                        static_cast<float>(mode), radius, fill, border};
    };
    const UiVertex a = v(x0, y0, u0, v0), b = v(x1, y0, u1, v0), cc = v(x1, y1, u1, v1), d = v(x0, y1, u0, v1);
    for (const UiVertex& q : {a, b, cc, a, cc, d}) vertices_.push_back(q);
    runs_.back().count += 6;
}

void UiBatch::rect(const ScreenRect& r, const Color& c, float radius, float border) {
    quad(r, c, UiShape::Rect, radius, 1.0f, border, nullptr);
}

void UiBatch::ellipse(const ScreenRect& r, const Color& c, float border) {
    quad(r, c, UiShape::Ellipse, 0.0f, 1.0f, border, nullptr);
}

void UiBatch::radial(const ScreenRect& r, const Color& c, float fill, float radius) {
    if (fill <= 0.0f) return;
    quad(r, c, UiShape::Radial, radius, fill, 0.0f, nullptr);
}

void UiBatch::text(Font& font, std::string_view s, const ScreenRect& box, float pixelSize, const Color& c, HAlign h,
                   VAlign v) {
    if (s.empty()) return;
    // Atlases are asked for in whole pixel sizes, so 13.6 uses the one for 14.
    FontAtlas* atlas = font.atlas(static_cast<int>(std::lround(pixelSize)));
    if (!atlas) return;
    for (const GlyphQuad& g : font.layout(*atlas, s, box.x, box.y, box.width, box.height, h, v))
        quad(ScreenRect{g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0}, c, UiShape::Glyph, 0, 1, 0, atlas, g.u0, g.v0, g.u1, g.v1);
}

}  // namespace st::gl
