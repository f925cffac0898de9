/*
 * Lays out and draws adverts in screen pixels, with y growing downwards. The rectangle functions
 * only compute; drawAds takes its places from them, so a pointer test using the same sizes and
 * density matches what is drawn. Banners are drawn first, then the full-screen panel over them.
 */
#include "engine/render/gl/AdOverlay.h"

#include "engine/platform/AdPlatform.h"
#include "engine/render/gl/UiBatch.h"

#include <algorithm>
#include <string>

namespace st::gl {

// A short side of 1080 pixels gives 2.7; below 200 the floor of 0.5 holds.
float adPointScale(float w, float h) { return std::max(std::min(w, h) / 400.0f, 0.5f); }

std::vector<ScreenRect> bannerRects(const AdPlatform& ads, float w, float h, float density) {
    std::vector<ScreenRect> out;
    const float k = std::max(density, 0.5f);
    for (const BannerViewState& b : ads.banners()) {
        if (!b.visible) continue;
        const float bw = static_cast<float>(adSizeWidth(b.size)) * k, bh = static_cast<float>(adSizeHeight(b.size)) * k;
        // Positions other than BottomLeft are centred; both kinds rest on the bottom edge.
        const float x = b.position == AdPosition::BottomLeft ? 0.0f : (w - bw) * 0.5f;
        out.push_back(ScreenRect{x, h - bh, bw, bh});
    }
    return out;
}

ScreenRect fullScreenCloseRect(float w, float h) {
    // A short side of 1080 gives a 97.2 pixel button; below about 356 the 32 pixel minimum takes
    // over.
    const float s = std::max(0.09f * std::min(w, h), 32.0f), m = 0.03f * std::min(w, h);
    return ScreenRect{w - m - s, m, s, s};
}

void drawAds(const AdPlatform& ads, float w, float h, float density, Font& font, UiBatch& batch) {
    const float k = adPointScale(w, h);
    const std::vector<ScreenRect> rects = bannerRects(ads, w, h, density);
    const float d = std::max(density, 0.5f);
    size_t i = 0;
    for (const BannerViewState& b : ads.banners()) {
        // The rectangles cover visible banners only, so i moves on only for those. This test must
        // filter as bannerRects does, or banners would get each other's rectangles.
        if (!b.visible || i >= rects.size()) continue;
        const ScreenRect& r = rects[i++];
        batch.rect(r, Color{0.96f, 0.94f, 0.86f, 1});
        batch.rect(r, Color{0.85f, 0.55f, 0.1f, 1}, 0, 2.0f * d);
        // At density 1, a height of 32 gives 11.52 and a height of 90 stops at 16.
        const float line = std::min(r.height * 0.36f, 16.0f * d);
        if (b.size == AdSize::MediumRectangle) {
            batch.text(font, "Advert", ScreenRect{r.x, r.y + r.height * 0.2f, r.width, line * 2}, line * 1.6f,
                       Color{0.25f, 0.2f, 0.1f, 1});
            batch.text(font, "House banner " + std::string(adSizeName(b.size)),
                       ScreenRect{r.x, r.y + r.height * 0.55f, r.width, line * 1.5f}, line, Color{0.4f, 0.35f, 0.25f, 1});
        } else {
            batch.text(font, "Advert \xc2\xb7 house banner " + std::string(adSizeName(b.size)), r, line,
                       Color{0.3f, 0.25f, 0.15f, 1});
        }
    }
    if (!ads.fullScreenOpen()) return;
    batch.rect(ScreenRect{0, 0, w, h}, Color{0.06f, 0.07f, 0.1f, 0.97f});
    // On a 1920 by 1080 screen the fractions win, giving a card of 1344 by 648.
    const float cw = std::min(w * 0.7f, 760.0f * k), ch = std::min(h * 0.6f, 420.0f * k);
    const ScreenRect card{(w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch};
    batch.rect(card, Color{0.93f, 0.9f, 0.8f, 1}, 16 * k);
    const std::string kind = ads.fullScreenKind();
    const char* title = kind == "rewarded" ? "Rewarded video" : kind == "video" ? "Video advert" : "Advertisement";
    batch.text(font, title, ScreenRect{card.x, card.y + ch * 0.18f, cw, ch * 0.25f}, 34 * k, Color{0.2f, 0.16f, 0.1f, 1});
    batch.text(font, "A full-screen house advert. Close it to go back to the game.",
               ScreenRect{card.x + cw * 0.1f, card.y + ch * 0.5f, cw * 0.8f, ch * 0.3f}, 15 * k, Color{0.35f, 0.3f, 0.22f, 1});
    const ScreenRect close = fullScreenCloseRect(w, h);
    batch.ellipse(close, Color{0.95f, 0.95f, 0.95f, 0.95f});
    batch.text(font, "\xc3\x97", close, close.height * 0.8f, Color{0.1f, 0.1f, 0.12f, 1});
}

}  // namespace st::gl
