/*
 * Keeps a slider's value within its range and calls the bindings when it changes.
 */
#include "engine/ui/Slider.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace st {

float Slider::limit(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // The ends are sorted first because std::clamp needs lo <= hi; NaN and infinities become the
    // lower end.
    v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    const float before = value();
    value_ = limit(v);
    // Limited values are compared, so setValue(5) on a 0..1 slider already at 1 calls no binding.
    if (value_ == before || !inWorld()) return;
    const Arg now = value_;
    invokeBindings(world(), onValueChanged, gameObject().path(), &now);
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    return span == 0.0f ? 0.0f : (value() - minValue) / span;
}

void Slider::setNormalizedValue(float t) { setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue)); }

}  // namespace st
