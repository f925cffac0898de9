/*
 * Reads a TrueType font, bakes its glyphs into one atlas per pixel size and lays UTF-8 text out as
 * textured quads. A font has to be loaded first, as atlas() returns null until then; it bakes a
 * size on first request and returns the cached atlas afterwards. lineWidth() and layout() both go
 * through decodeUtf8() and glyph(), so they measure characters alike.
 */
#include "engine/render/gl/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace st::gl {

// Never returns null. Characters outside 32 to 255, and those with no advance in the atlas, become
// '?'; the space is exempt and stays itself.
const FontAtlas::Glyph* FontAtlas::glyph(uint32_t cp) const {
    if (cp < 32 || cp > 255) cp = '?';
    const Glyph& g = glyphs[cp];
    return g.advance > 0.0f || cp == 32 ? &g : &glyphs['?'];
}

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow. A stray continuation
        // byte, or a sequence cut off by the end of the text, is skipped one byte at a time.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, then each further byte adds six. For C3 A9: C3 & 1F
        // is 3, and 3 * 64 + 29 hex gives E9, the letter é.
        uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        i += static_cast<size_t>(extra) + 1;
        if (ok) out.push_back(cp);
    }
    return out;
}

// On failure the font loaded before, if there is one, stays in use. On success the old atlases are
// destroyed, so pointers from earlier atlas() calls must not be used any more.
bool Font::load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) return false;
    data_ = std::move(bytes);
    atlases_.clear();
    return true;
}

FontAtlas* Font::atlas(int pixelSize) {
    if (!loaded()) return nullptr;
    // Sizes outside 6 to 160 share the atlas of the nearest limit, so the result's pixelSize can
    // differ from the one asked for.
    pixelSize = std::clamp(pixelSize, 6, 160);
    auto& slot = atlases_[pixelSize];
    if (slot) return slot.get();
    auto a = std::make_unique<FontAtlas>();
    a->pixelSize = pixelSize;
    // Room for 224 glyphs with padding: side grows with the size.
    const int side = pixelSize <= 24 ? 256 : pixelSize <= 48 ? 512 : pixelSize <= 96 ? 1024 : 2048;
    a->width = a->height = side;
    a->pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    stbtt_pack_context pc;
    std::vector<stbtt_packedchar> chars(224);
    if (stbtt_PackBegin(&pc, a->pixels.data(), side, side, 0, 1, nullptr)) {
        // Small sizes are sampled twice as finely across, which keeps glyphs placed at fractional
        // x positions legible.
        stbtt_PackSetOversampling(&pc, pixelSize < 32 ? 2 : 1, 1);
        stbtt_PackFontRange(&pc, data_.data(), 0, static_cast<float>(pixelSize), 32, 224, chars.data());
        stbtt_PackEnd(&pc);
    }
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    a->ascent = static_cast<float>(asc) * scale;
    a->descent = static_cast<float>(desc) * scale;
    a->lineGap = static_cast<float>(gap) * scale;
    // Entries 0 to 31 stay zero; glyph() never reads them. A character that was not packed also
    // ends up with advance 0 and so shows as '?'.
    a->glyphs.assign(256, FontAtlas::Glyph{0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 224; ++i) {
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        // The pen starts at 0 and the call moves it on, so x comes out as the advance and the quad
        // is relative to the pen on the baseline.
        stbtt_GetPackedQuad(chars.data(), side, side, i, &x, &y, &q, 0);
        a->glyphs[static_cast<size_t>(32 + i)] = FontAtlas::Glyph{q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, x};
    }
    slot = std::move(a);
    return slot.get();
}

// Does no wrapping: the text is measured as a single line.
float Font::lineWidth(const FontAtlas& atlas, std::string_view text) const {
    float w = 0;
    for (uint32_t cp : decodeUtf8(text)) w += atlas.glyph(cp)->advance;
    return w;
}

std::vector<GlyphQuad> Font::layout(FontAtlas& atlas, std::string_view text, float boxX, float boxY, float boxW,
                                    float boxH, HAlign h, VAlign v) const {
    // Break into lines: explicit breaks first, then words that would cross the box's width.
    const std::vector<uint32_t> cps = decodeUtf8(text);
    std::vector<std::vector<uint32_t>> lines(1);
    std::vector<float> widths(1, 0.0f);
    size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            ++i;
            continue;
        }
        // A word takes its leading space with it; j == i lets that space in and makes sure the
        // loop moves on.
        size_t j = i;
        float word = 0;
        while (j < cps.size() && cps[j] != '\n' && (j == i || cps[j] != ' ')) word += atlas.glyph(cps[j++])->advance;
        // The half pixel absorbs rounding when the box is exactly as wide as the text. In a box 40
        // wide, a line of 20 plus a space of 5 and a word of 20 makes 45, so the word wraps and
        // counts 20 without its space. A word wider than the box is not split: it overflows on its
        // own line.
        if (!lines.back().empty() && widths.back() + word > boxW + 0.5f) {
            lines.emplace_back();
            widths.push_back(0);
            if (cps[i] == ' ') {  // the space that broke the line is not drawn
                word -= atlas.glyph(' ')->advance;
                ++i;
            }
        }
        for (size_t k = i; k < j; ++k) lines.back().push_back(cps[k]);
        widths.back() += word;
        i = j;
    }
    const float lineH = atlas.ascent - atlas.descent + atlas.lineGap;
    const float blockH = lineH * static_cast<float>(lines.size()) - atlas.lineGap;
    float y = v == VAlign::Top ? boxY : v == VAlign::Middle ? boxY + (boxH - blockH) * 0.5f : boxY + boxH - blockH;
    std::vector<GlyphQuad> out;
    for (size_t l = 0; l < lines.size(); ++l) {
        float x = h == HAlign::Left ? boxX : h == HAlign::Centre ? boxX + (boxW - widths[l]) * 0.5f : boxX + boxW - widths[l];
        // Line starts and baselines snap to whole pixels; the advances within a line stay
        // fractional.
        x = std::round(x);
        const float base = std::round(y + atlas.ascent);
        for (uint32_t cp : lines[l]) {
            const FontAtlas::Glyph* g = atlas.glyph(cp);
            // Glyphs without width give no quad but still move the pen.
            if (g->x1 > g->x0)
                out.push_back(GlyphQuad{x + g->x0, base + g->y0, x + g->x1, base + g->y1, g->u0, g->v0, g->u1, g->v1});
            x += g->advance;
        }
        y += lineH;
    }
    return out;
}

}  // namespace st::gl
