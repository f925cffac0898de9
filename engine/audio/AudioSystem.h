// The world's audio: the clip bank, the voices sounding now with their time left, the device
// backend, and the global audio pause. The pause belongs to the world, so it outlives scene
// changes; it holds every voice, and voices begun while paused are held from their start and
// sound only after the unpause. Voices age in real time (the time scale does not slow them).
// Trace: "audio-pause" {"value"} when the pause changes.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/System.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace st {

class AudioSource;

class AudioSystem : public System {
public:
    explicit AudioSystem(World& world);

    SoundBank& bank() { return bank_; }
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Begins a voice for the source; returns its id.
    uint64_t startVoice(const AudioSource& source, const std::string& clip, float volume, bool loop, bool oneShot);
    void stopVoice(uint64_t id);
    // Stops every voice of the source; returns how many were sounding.
    int stopVoicesOf(const AudioSource& source);
    bool sounding(uint64_t id) const;

    const std::vector<Voice>& voices() const { return voices_; }
    std::vector<const Voice*> voicesOf(const AudioSource& source) const;

    // At the start of each frame voices age by the frame's real time, unless paused.
    void readInput(World& world) override;

private:
    World& world_;
    SoundBank bank_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::unordered_set<std::string> unknownClipsReported_;
    uint64_t nextId_ = 1;
    bool paused_ = false;
};

// The global audio pause of the world (nothing happens without an audio system).
void setAudioPaused(World& world, bool paused);
bool audioPaused(const World& world);

}  // namespace st
