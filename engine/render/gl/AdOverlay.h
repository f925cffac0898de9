// Where the local advertising services' banners and full-screen panel sit on the screen, for
// drawing and for the pointer: banners at their sizes (in density-independent points, times the
// display's density: 1 on a desktop monitor, 2 on a screen of twice as many pixels to the inch)
// and anchors, the full-screen panel over everything with its close button.
#pragma once

#include "engine/ui/UiLayout.h"

#include <vector>

namespace st {
class AdPlatform;
}

namespace st::gl {

class Font;
class UiBatch;

// Pixels per point of the full-screen panel: a phone held sideways is about 400 points tall.
float adPointScale(float screenWidth, float screenHeight);
// The rectangles of the banners on screen now, in the services' order; `density` is pixels per
// density-independent point.
std::vector<ScreenRect> bannerRects(const AdPlatform& ads, float screenWidth, float screenHeight, float density);
// The full-screen panel's close button.
ScreenRect fullScreenCloseRect(float screenWidth, float screenHeight);

// Draws the banners and, when one is open, the full-screen panel.
void drawAds(const AdPlatform& ads, float screenWidth, float screenHeight, float density, Font& font, UiBatch& batch);

}  // namespace st::gl
