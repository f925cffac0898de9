// A sound emitter on an object. `play()` sounds its own clip (music loops this way, starting
// whenever its object becomes active when playOnAwake is set); `playOneShot(clip)` adds a cue
// that overlaps whatever is sounding and leaves the source's clip alone. Switching the source
// or its object off silences all of it. Every one-shot goes to the trace as
// "cue" {"clip", "object", "paused"}; play and stop as "audio-play" {"clip", "object", "paused"}
// and "audio-stop" {"object"}.
#pragma once

#include "engine/core/Fields.h"

#include <cstdint>
#include <string>

namespace st {

class AudioSystem;

class AudioSource : public Component {
    ST_COMPONENT(AudioSource)
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;  // 0: heard flat, 1: placed in the scene

    static void describe(Fields<AudioSource>& f) {
        f.field("clip", &AudioSource::clip);
        f.field("volume", &AudioSource::volume);
        f.field("loop", &AudioSource::loop);
        f.field("playOnAwake", &AudioSource::playOnAwake);
        f.field("spatialBlend", &AudioSource::spatialBlend);
    }

    // Sounds `clip` from its beginning (restarting it if it was sounding).
    void play();
    // Silences the clip and every one-shot of this source.
    void stop();
    // The source's own clip is sounding (held by the global pause counts as sounding; one-shots
    // do not count).
    bool isPlaying() const;
    // A cue on this source; an empty clip, or a source switched off, plays nothing.
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);

    void onEnable() override;
    void onDisable() override;

private:
    AudioSystem* audio() const;
    uint64_t mainVoice_ = 0;
};

}  // namespace st
