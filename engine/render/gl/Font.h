// Text drawing data from a TrueType font (stb_truetype): glyph atlases baked on demand, one per
// pixel size, and the layout of a string into glyph quads (line breaks, word wrap, alignment).
// Covers ASCII and Latin-1. The atlases are single-channel images the UI renderer uploads.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace st::gl {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y down
    float u0, v0, u1, v1;
};

struct FontAtlas {
    int pixelSize = 0;
    int width = 0, height = 0;
    // Coverage, row-major; emptied once the renderer holds it as a texture (the GL keeps its own
    // copy, and the software GL's copy is in our memory too).
    mutable std::vector<uint8_t> pixels;
    float ascent = 0, descent = 0, lineGap = 0;  // pixels
    uint64_t textureId = 0;       // the renderer's texture for it (0 until uploaded)
    struct Glyph {
        float x0, y0, x1, y1;     // quad relative to the pen, pixels
        float u0, v0, u1, v1;
        float advance;
    };
    std::vector<Glyph> glyphs;    // code points 32..255; 0..31 unused
    const Glyph* glyph(uint32_t codePoint) const;
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

class Font {
public:
    // Reads the font file; false (and no text drawn) when it cannot be read or parsed.
    bool load(const std::string& path);
    bool loaded() const { return !data_.empty(); }

    // The atlas for a pixel size (clamped to 6..160), baked on first use.
    FontAtlas* atlas(int pixelSize);

    // Lays out UTF-8 text inside a box (pixels, y down): words wrap at the box's width, '\n'
    // breaks lines, and the block is aligned as asked.
    std::vector<GlyphQuad> layout(FontAtlas& atlas, std::string_view text, float boxX, float boxY, float boxW, float boxH,
                                  HAlign h, VAlign v) const;
    // Width of one line of text at an atlas's size.
    float lineWidth(const FontAtlas& atlas, std::string_view text) const;

private:
    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

// Code points of UTF-8 text; bytes that do not decode are skipped.
std::vector<uint32_t> decodeUtf8(std::string_view text);

}  // namespace st::gl
