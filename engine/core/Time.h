// The game clock: advanced by frame time × time scale, read by behaviours, kept across scene loads.
#pragma once

#include <cstdint>

namespace st {

struct Clock {
    double time = 0.0;               // game clock, seconds
    double unscaledTime = 0.0;       // real seconds since the world started (clamped frames)
    float deltaTime = 0.0f;          // scaled frame time; the fixed step inside physics steps
    float unscaledDeltaTime = 0.0f;  // this frame's clamped real frame time
    float timeScale = 1.0f;          // global; doubles as the game's pause switch
    float fixedDeltaTime = 0.02f;    // one physics step of game clock
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are clamped to this
    uint64_t frame = 0;              // frames begun since the world started
    bool inFixedStep = false;
};

}  // namespace st
