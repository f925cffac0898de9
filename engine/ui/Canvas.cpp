/*
 * Turns a window size into pixels per canvas unit, and enters a canvas in the world's UISystem
 * when it is enabled and takes it out when disabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace st {

float Canvas::scaleFor(float screenWidth, float screenHeight) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f)
        return 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(screenWidth / referenceResolution.x);
    const float byHeight = std::log2(screenHeight / referenceResolution.y);
    // Blending the logarithms lets opposite ratios cancel: a window twice as wide and half as high
    // as the reference, at 0.5, gives 2^(1 + (-1 - 1) * 0.5) = 1.
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

void Canvas::onEnable() {
    if (auto* ui = world().system<UISystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = world().system<UISystem>()) ui->removeCanvas(*this);
}

}  // namespace st
