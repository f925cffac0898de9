// The audio device through SDL2_mixer: every recipe of the sound library is synthesised into a
// sample buffer at start-up; each voice plays on a mixer channel (one-shots overlap, loops loop);
// the global audio pause and the window's suspension each hold every channel, and sound resumes
// only when neither holds.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace st {

class SoundLibrary;

class MixerBackend : public AudioBackend {
public:
    // Opens the default audio device (SDL_AUDIODRIVER chooses the driver); null with the
    // reason when there is none. `library` may be null: every clip then blips.
    static std::unique_ptr<MixerBackend> open(const SoundLibrary* library, std::string& error);
    ~MixerBackend() override;

    void start(const Voice& voice) override;
    void stop(uint64_t voiceId) override;
    void setPaused(bool paused) override;
    // The window went to the background (true) or came back.
    void setSuspended(bool suspended);

    int sampleRate() const { return rate_; }
    // Channels sounding now (held ones included).
    int playingChannels() const;
    size_t synthesisedSounds() const { return chunks_.size(); }

private:
    MixerBackend() = default;
    Mix_Chunk* chunkFor(const std::string& clip);
    Mix_Chunk* makeChunk(const std::vector<float>& samples);
    void apply();

    const SoundLibrary* library_ = nullptr;
    int rate_ = 44100;
    std::map<std::string, Mix_Chunk*> chunks_;     // by recipe id
    std::vector<uint64_t> channelVoice_;           // channel → voice sounding on it (0: none)
    std::map<uint64_t, int> voiceChannel_;
    bool paused_ = false;
    bool suspended_ = false;
};

}  // namespace st
