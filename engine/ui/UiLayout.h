// Screen rectangles of widgets and the order they are drawn in, for pointer routing and for the
// renderer. Screen coordinates are pixels with the origin at the top left and y down, as window
// and touch events give them. Transforms' own position, rotation and scale play no part here.
#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace st {

class GameObject;
class World;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // top left corner and size, pixels
    bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 centre() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
    bool operator==(const ScreenRect&) const = default;
};

// The widget's rectangle on a screen of that size; nothing when it is not under a canvas.
std::optional<ScreenRect> screenRect(const GameObject& widget, float screenWidth, float screenHeight);

struct UiElement {
    GameObject* object;
    ScreenRect rect;
};

// Every active object under the enabled root canvases, in drawing order: canvases by sorting
// order (ties: the order they were enabled in), then parents before children and earlier siblings before later ones. The last element
// containing a point is the topmost there.
std::vector<UiElement> uiElements(World& world, float screenWidth, float screenHeight);

}  // namespace st
