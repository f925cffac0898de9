// Turns the world's screen layout into 2D shapes: images (with their fill), buttons in their
// normal, pressed and disabled looks, sliders, the virtual joystick, text labels, and the
// minimap in the top right corner.
#pragma once

namespace st {
class World;
}

namespace st::gl {

class Font;
class UiBatch;

void drawInterface(World& world, float screenWidth, float screenHeight, Font& font, UiBatch& batch);

// The minimap's disc: where it sits (top right) and its radius, pixels.
struct MinimapPlacement {
    float centreX, centreY, radius;
};
MinimapPlacement minimapPlacement(float screenWidth, float screenHeight);
void drawMinimap(World& world, float screenWidth, float screenHeight, UiBatch& batch);

}  // namespace st::gl
