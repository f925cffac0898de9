/*
 * Keeps one list of voices and has the backend follow it. A voice enters in startVoice and leaves
 * when stopped by id, by source, or by running out in readInput. While paused, a new voice is
 * listed with started false, and the unpause starts it. So outside a pause the listed voices are
 * all started, and the backend is told to stop only voices it was told to start.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

#include <algorithm>
#include <limits>

namespace st {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<SilentBackend>()) {}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
    // The pause state goes first, so that a backend set during a pause knows it before it receives
    // the voices already begun.
    backend_->setPaused(paused_);
    for (const Voice& v : voices_)
        if (v.started) backend_->start(v);
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    world_.trace().emit("audio-pause", Json{{"value", paused}});
    backend_->setPaused(paused);
    if (paused) return;
    for (Voice& v : voices_)
        if (!v.started) {
            v.started = true;
            backend_->start(v);
        }
}

uint64_t AudioSystem::startVoice(const AudioSource& source, const std::string& clip, float volume, bool loop,
                                 bool oneShot) {
    // insert runs only for a clip missing from the bank and reports true the first time, so an
    // unknown name is logged once.
    if (!bank_.contains(clip) && unknownClipsReported_.insert(clip).second)
        world_.log().debugLog("audio: clip '" + clip + "' is not in the sound bank; it lasts " +
                             std::to_string(SoundBank::kUnknownClipLength) + " s");
    Voice v;
    v.id = nextId_++;
    v.source = &source;
    v.clip = clip;
    v.object = source.gameObject().path();
    v.length = bank_.lengthOf(clip);
    v.remaining = loop ? std::numeric_limits<float>::infinity() : v.length;
    v.volume = volume;
    v.loop = loop;
    v.oneShot = oneShot;
    v.started = !paused_;
    // The list takes a copy, so started must be final by now: later stops read the copy's flag.
    voices_.push_back(v);
    if (v.started) backend_->start(v);
    return v.id;
}

void AudioSystem::stopVoice(uint64_t id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    if (it->started) backend_->stop(it->id);
    voices_.erase(it);
}

int AudioSystem::stopVoicesOf(const AudioSource& source) {
    int n = 0;
    for (const Voice& v : voices_)
        if (v.source == &source) {
            ++n;
            if (v.started) backend_->stop(v.id);
        }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; }),
                  voices_.end());
    return n;
}

bool AudioSystem::sounding(uint64_t id) const {
    return id != 0 && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

// The pointers reach into voices_, so starting or stopping a voice can invalidate them.
std::vector<const Voice*> AudioSystem::voicesOf(const AudioSource& source) const {
    std::vector<const Voice*> out;
    for (const Voice& v : voices_)
        if (v.source == &source) out.push_back(&v);
    return out;
}

void AudioSystem::readInput(World& world) {
    if (paused_) return;
    const float dt = world.clock().unscaledDeltaTime;
    for (Voice& v : voices_) {
        if (v.loop) continue;
        v.remaining -= dt;
        // No started check is needed, as no voice is held outside a pause. A 0.25 s clip with
        // frames of 0.125 s has 0.125 left, then 0, and stops on the second call.
        if (v.remaining <= 0.0f) backend_->stop(v.id);
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop && v.remaining <= 0.0f; }),
                  voices_.end());
}

void setAudioPaused(World& world, bool paused) {
    if (auto* a = world.system<AudioSystem>()) a->setPaused(paused);
}

bool audioPaused(const World& world) {
    auto* a = world.system<AudioSystem>();
    return a && a->paused();
}

}  // namespace st
