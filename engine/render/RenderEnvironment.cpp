/*
 * Turns the time of day into an eased night factor.
 */
#include "engine/render/RenderEnvironment.h"

#include <algorithm>
#include <cmath>

namespace st {

namespace {
float ramp(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

float RenderEnvironment::night() const {
    // The double fmod wraps hours from outside the day, negative ones too: 25 gives 1, -1 gives
    // 23.
    const float h = std::fmod(std::fmod(timeOfDay, 24.0f) + 24.0f, 24.0f);
    // Dusk from 18:00 to 19:30, dawn from 4:30 to 6:00.
    return std::max(1.0f - ramp(4.5f, 6.0f, h), ramp(18.0f, 19.5f, h));
}

}  // namespace st
