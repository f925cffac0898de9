/*
 * Plays voices through SDL2_mixer from sounds synthesised in memory. open() settles the output
 * rate before it turns recipes into chunks, because both the synthesis and the WAV header use that
 * rate. start() picks a chunk and a channel and records the pair in channelVoice_ and
 * voiceChannel_, which stop() reads to find what to halt. Nothing clears these tables when a
 * one-shot ends by itself, so they can name finished voices until the channel is reused.
 */
#include "engine/audio/sdl/MixerBackend.h"

#include "engine/audio/SoundLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace st {

namespace {

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 is stored as 34 12.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v & 0xffff));
    put16(b, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit WAV image of the samples; the mixer converts it to the device's format.
std::vector<uint8_t> wavImage(const std::vector<float>& samples, int rate) {
    std::vector<uint8_t> b;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes of the 44-byte header: 100 samples make 200 data
    // bytes and a size of 236.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate) * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    // Clamping keeps the scaled value within 32000 either way, so it fits 16 bits: 0.5 becomes
    // 16000, and -1 becomes -32000, stored as 0x8300.
    for (float s : samples)
        put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f))));
    return b;
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open(const SoundLibrary* library, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // From here on the destructor undoes the device and the subsystem; the failures above had to
    // do it by hand.
    std::unique_ptr<MixerBackend> b(new MixerBackend());
    b->library_ = library;
    int freq = 44100, channels = 2;
    Uint16 format = 0;
    // The device may run at another rate than the one asked for, and the chunks made below must
    // match it.
    if (Mix_QuerySpec(&freq, &format, &channels)) b->rate_ = freq;
    b->channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(32)), 0);
    if (library)
        for (const auto& [id, recipe] : library->recipes()) b->chunks_[id] = b->makeChunk(synthesize(recipe, b->rate_));
    return b;
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::makeChunk(const std::vector<float>& samples) {
    const std::vector<uint8_t> wav = wavImage(samples, rate_);
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

Mix_Chunk* MixerBackend::chunkFor(const std::string& clip) {
    std::string id;
    if (library_)
        if (auto it = library_->clips().find(clip); it != library_->clips().end()) id = it->second;
    // A clip without a synthesised recipe gets its own default sound, made on first use and kept
    // under a key such as "default:hit". A chunk that failed to load stays in the map as null, so
    // it is not tried again and start() plays nothing.
    if (id.empty() || !chunks_.count(id)) {
        id = "default:" + clip;
        if (!chunks_.count(id)) chunks_[id] = makeChunk(synthesize(defaultRecipeFor(clip), rate_));
    }
    return chunks_[id];
}

void MixerBackend::start(const Voice& v) {
    Mix_Chunk* chunk = chunkFor(v.clip);
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
    if (ch < 0) {  // every channel busy: make room and try again
        channelVoice_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(channelVoice_.size()) * 2)), 0);
        ch = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
        if (ch < 0) return;
    }
    // A channel keeps the volume of its last voice, so it is set for each new one; 0.5 gives 64 of
    // 128.
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (static_cast<size_t>(ch) >= channelVoice_.size()) channelVoice_.resize(static_cast<size_t>(ch) + 1, 0);
    // The channel's former voice has ended, so its entry goes before the channel changes hands.
    if (uint64_t old = channelVoice_[static_cast<size_t>(ch)]) voiceChannel_.erase(old);
    channelVoice_[static_cast<size_t>(ch)] = v.id;
    voiceChannel_[v.id] = ch;
    // A newly played channel starts unpaused even while the others are held.
    if (paused_ || suspended_) Mix_Pause(ch);
}

void MixerBackend::stop(uint64_t id) {
    auto it = voiceChannel_.find(id);
    if (it == voiceChannel_.end()) return;
    const int ch = it->second;
    voiceChannel_.erase(it);
    // The channel may have ended by itself and been given to a newer voice since.
    if (channelVoice_[static_cast<size_t>(ch)] != id) return;
    channelVoice_[static_cast<size_t>(ch)] = 0;
    Mix_HaltChannel(ch);
}

void MixerBackend::setPaused(bool paused) {
    paused_ = paused;
    apply();
}

void MixerBackend::setSuspended(bool suspended) {
    suspended_ = suspended;
    apply();
}

void MixerBackend::apply() {
    // Clearing one flag while the other is still set pauses again instead of resuming.
    if (paused_ || suspended_) Mix_Pause(-1);
    else Mix_Resume(-1);
}

int MixerBackend::playingChannels() const { return Mix_Playing(-1); }

}  // namespace st
