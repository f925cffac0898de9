// A particle effect (hit sparks, muzzle flash, landing dust). The engine keeps its playing state
// and age; the renderer draws the look named by `effect`. A burst (loop off) ends by itself after
// `duration` seconds of game clock. Trace: "particles" {"object", "event": "play" | "stop" | "end"}.
#pragma once

#include "engine/core/Fields.h"

#include <string>

namespace st {

class ParticleEffect : public Component {
    ST_COMPONENT(ParticleEffect)
public:
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;  // plays whenever its object becomes active
    std::string effect;       // the renderer's look: "sparks", "smoke", ...
    Color color{1, 1, 1, 1};

    static void describe(Fields<ParticleEffect>& f) {
        f.field("duration", &ParticleEffect::duration);
        f.field("loop", &ParticleEffect::loop);
        f.field("playOnAwake", &ParticleEffect::playOnAwake);
        f.field("effect", &ParticleEffect::effect);
        f.field("color", &ParticleEffect::color);
    }

    // Starts from the beginning when stopped; an effect already playing goes on as it is, and
    // one on an inactive object does not play.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds of game clock since the current play began.
    float age() const { return age_; }
    // Counts plays, so a renderer can tell a restart from a continuing effect.
    unsigned playCount() const { return plays_; }

    // Ages a playing effect; the render system calls it once a frame with the scaled frame time.
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    void trace(const char* event);
    bool playing_ = false;
    float age_ = 0.0f;
    unsigned plays_ = 0;
};

}  // namespace st
