// Turns the world's screen layout into 2D shapes: images (with their fill), buttons in their
// normal, pressed and disabled looks, sliders, the virtual joystick, text labels, and the
// minimap in the top right corner.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace st {
class World;
}

namespace st::gl {

class Font;
class UiBatch;

// What the interface remembers from frame to frame: each health bar's last value and when it
// last dropped, so that a bar flashes when its form is hurt.
struct InterfaceMemory {
    struct Bar {
        float value = 0.0f;
        double flashFrom = -1e9;
        uint64_t seenFrame = 0;
    };
    std::unordered_map<const void*, Bar> bars;
};
constexpr double kBarFlashSeconds = 0.4;

// Sprites "icon-fist", "icon-boot", "icon-disc", "icon-wing", "icon-up" and "icon-down" are
// drawn as pictures of their own (greyed with the button they sit on).
void drawInterface(World& world, float screenWidth, float screenHeight, Font& font, UiBatch& batch,
                   InterfaceMemory* memory = nullptr);

// The minimap's disc: where it sits (top right) and its radius, pixels.
struct MinimapPlacement {
    float centreX, centreY, radius;
};
MinimapPlacement minimapPlacement(float screenWidth, float screenHeight);
void drawMinimap(World& world, float screenWidth, float screenHeight, UiBatch& batch);

}  // namespace st::gl
