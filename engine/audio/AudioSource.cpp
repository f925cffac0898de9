/*
 * Turns calls on a component into voices of the world's AudioSystem, which holds the playing
 * state; only the id of the clip's own voice is kept here. That id may outlast its voice: ids are
 * not reused, so a stale one simply no longer sounds. One-shot ids are dropped, so only stopping
 * by source ends those early.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace st {

AudioSystem* AudioSource::audio() const { return inWorld() ? world().system<AudioSystem>() : nullptr; }

void AudioSource::play() {
    AudioSystem* a = audio();
    if (!a || clip.empty() || !isActiveAndEnabled()) return;
    // Only the previous main voice goes; one-shots ring on. A first call passes 0, which matches
    // no voice.
    a->stopVoice(mainVoice_);
    mainVoice_ = a->startVoice(*this, clip, volume, loop, false);
    world().trace().emit("audio-play", Json{{"clip", clip}, {"object", gameObject().path()}, {"paused", a->paused()}});
}

void AudioSource::stop() {
    AudioSystem* a = audio();
    if (!a) return;
    mainVoice_ = 0;
    if (a->stopVoicesOf(*this) > 0) world().trace().emit("audio-stop", Json{{"object", gameObject().path()}});
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = audio();
    return a && a->sounding(mainVoice_);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    AudioSystem* a = audio();
    if (!a || clipName.empty()) return;
    if (!isActiveAndEnabled()) {
        world().log().debugLog("audio: the source on " + gameObject().path() + " is switched off; cue '" + clipName +
                               "' not played");
        return;
    }
    // The volume is fixed now: 0.5 with a scale of 0.5 starts the voice at 0.25.
    a->startVoice(*this, clipName, volume * volumeScale, false, true);
    world().trace().emit("cue", Json{{"clip", clipName}, {"object", gameObject().path()}, {"paused", a->paused()}});
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    AudioSystem* a = audio();
    if (!a) return;
    mainVoice_ = 0;
    const int silenced = a->stopVoicesOf(*this);
    // Still enabled on an active object: it is being destroyed, which is no stop of its own.
    if (silenced > 0 && !(enabled() && gameObject().activeInHierarchy()))
        world().trace().emit("audio-stop", Json{{"object", gameObject().path()}});
}

}  // namespace st
