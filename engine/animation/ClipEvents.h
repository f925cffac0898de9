// Which clip times a stretch of playback passes. Playback time runs on without wrapping (a
// looping clip's loop k covers [k × length, (k + 1) × length)); a stretch [from, to) passes a
// clip time once for every loop it covers that time in, so a long frame raises each loop's
// events and a frame that jumps over an event still raises it.
#pragma once

#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace st {

// Loops further back than this in one stretch are skipped (a clip played absurdly fast).
inline constexpr double kMaxLoopsPerUpdate = 256.0;

// Whether playback from `from` to `to` (seconds, unwrapped) passes clip time `t`.
inline bool clipTimePassed(const StateDef& s, float t, double from, double to) {
    if (!(to > from)) return false;
    if (!s.loop) return from <= t && t < to;
    const double len = s.length;
    const double first = std::max(std::floor(from / len), std::floor(to / len) - kMaxLoopsPerUpdate);
    for (double k = first; k * len <= to; k += 1.0) {
        const double at = k * len + t;
        if (from <= at && at < to) return true;
    }
    return false;
}

// Calls f(event) for each event the stretch passes, in playback order; stops when f returns false.
template <class F>
void forEachClipTimeIn(const StateDef& s, double from, double to, F&& f) {
    if (!(to > from) || s.events.empty()) return;
    if (!s.loop) {
        for (const ClipEvent& e : s.events)
            if (from <= e.time && e.time < to && !f(e)) return;
        return;
    }
    const double len = s.length;
    const double first = std::max(std::floor(from / len), std::floor(to / len) - kMaxLoopsPerUpdate);
    for (double k = first; k * len <= to; k += 1.0) {
        for (const ClipEvent& e : s.events) {
            const double at = k * len + e.time;
            if (from <= at && at < to && !f(e)) return;
        }
    }
}

}  // namespace st
