/*
 * Times a delayed reveal and an image fade on the unscaled clock, each from its own onEnable.
 */
#include "engine/ui/Reveal.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace st {

void RevealAfter::onEnable() { enabledAt_ = world().clock().unscaledTime; }

bool RevealAfter::revealed() const {
    // The small slack lets a time difference that rounding left just short of `seconds` count as
    // done.
    return !isActiveAndEnabled() || !inWorld() || world().clock().unscaledTime - enabledAt_ >= static_cast<double>(seconds) - 1e-9;
}

void FadeIn::onEnable() {
    enabledAt_ = world().clock().unscaledTime;
    if (auto* image = gameObject().getComponent<Image>()) {
        // The alpha is read only once, because a later enable may find the image still half faded.
        if (alpha_ < 0.0f) alpha_ = image->color.a;
        image->color.a = seconds > 0.0f ? 0.0f : alpha_;
    }
}

void FadeIn::update() {
    auto* image = gameObject().getComponent<Image>();
    if (!image || alpha_ < 0.0f) return;
    const double done = seconds > 0.0f ? (world().clock().unscaledTime - enabledAt_) / seconds : 1.0;
    image->color.a = alpha_ * static_cast<float>(std::clamp(done, 0.0, 1.0));
}

}  // namespace st
