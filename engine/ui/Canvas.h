// The root of a screen layout. Widgets under it are laid out in canvas units against a reference
// resolution; the canvas scales them to the window (by width, height or a blend of the two).
// Root canvases draw in order of sortingOrder (ties: the order they were enabled in).
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/NamedEnum.h"

namespace st {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ST_NAMED_ENUM(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

class Canvas : public Component {
    ST_COMPONENT(Canvas)
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.0f, 720.0f};
    // 0: scale by width, 1: by height, between: a blend (geometric, so 0.5 treats both alike).
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // ConstantPixelSize: pixels per canvas unit
    int sortingOrder = 0;

    static void describe(Fields<Canvas>& f) {
        f.field("scaleMode", &Canvas::scaleMode);
        f.field("referenceResolution", &Canvas::referenceResolution);
        f.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        f.field("scaleFactor", &Canvas::scaleFactor);
        f.field("sortingOrder", &Canvas::sortingOrder);
    }

    // Pixels per canvas unit on a screen of that size.
    float scaleFor(float screenWidth, float screenHeight) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace st
