// Where sounds are heard: the device backend of a windowed client, or silence. The audio system
// tells it when each voice starts and stops and when the global pause holds or releases them all.
// Every started voice is stopped exactly once (also when it simply ran out).
#pragma once

#include <cstdint>
#include <string>

namespace st {

class AudioSource;

struct Voice {
    uint64_t id = 0;
    const AudioSource* source = nullptr;  // identity only
    std::string clip;
    std::string object;        // path of the source's object, for messages and traces
    float length = 0.0f;       // seconds
    float remaining = 0.0f;    // seconds left; loops never run out
    float volume = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool started = false;      // the backend has been told to start it (not while held from the start)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void start(const Voice& voice) = 0;
    virtual void stop(uint64_t voiceId) = 0;
    // Holds (true) or releases (false) every started voice.
    virtual void setPaused(bool paused) = 0;
};

// Headless runs: nothing is heard.
class SilentBackend : public AudioBackend {
public:
    void start(const Voice&) override {}
    void stop(uint64_t) override {}
    void setPaused(bool) override {}
};

}  // namespace st
