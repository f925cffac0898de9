// Sounds made from small recipes instead of recorded files: layers of a waveform (sine, square,
// saw, triangle or noise) with a pitch sweep and an envelope, or a tune of notes played on one.
//     {"layers": [{"wave": "noise", "freq": [900, 200], "length": 0.18, "gain": 0.7},
//                 {"wave": "sine", "freq": [140, 50], "length": 0.2, "attack": 0.005}]}
//     {"layers": [{"wave": "triangle", "notes": "C4 E4 G4 - C5", "beat": 0.25, "gain": 0.3}]}
// Layer fields: wave, freq (Hz, or [start, end] for a sweep; for noise the brightness), start
// (seconds of delay), length (seconds; a tune: notes × beat), attack (seconds), curve (how
// sharply it fades, default 2), gain (against the other layers), vibrato ([depth in semitones,
// rate in Hz]), filter (a low-pass in Hz that rounds off bright waves).
// Recipe fields: level (the loudness the whole sound is brought to, dB below full scale as
// `loudness` measures it, default -18) and loop (the sound is music that repeats: it lasts exactly
// its notes, and what rings past the end sounds again at the start, so the joint has no seam).
// Every sound is brought to its level and then held under the ceiling (-1.5 dB below full scale),
// so cues are about as loud as each other whatever their layers' gains, and none clips.
#pragma once

#include "engine/core/Trace.h"

#include <string>
#include <vector>

namespace st {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct SoundLayer {
    Wave wave = Wave::Sine;
    float freqStart = 440.0f, freqEnd = 440.0f;
    float start = 0.0f;
    float length = 0.2f;
    float attack = 0.005f;
    float curve = 2.0f;
    float gain = 0.5f;
    float vibratoDepth = 0.0f, vibratoRate = 0.0f;
    std::vector<float> notes;  // frequencies, 0 for a rest; empty: one sound of `length`
    float beat = 0.25f;
    float filter = 0.0f;  // low-pass cut-off in Hz; 0: none
};

struct SoundRecipe {
    std::vector<SoundLayer> layers;
    float level = -18.0f;  // dB
    bool loop = false;
    float duration() const;  // seconds until the last layer ends
};

// Bounds a recipe is held to: it is synthesised whole at start-up.
constexpr float kMaxSeconds = 60.0f;
constexpr size_t kMaxLayers = 64;
constexpr size_t kMaxNotes = 4096;

// Reads a recipe; on failure returns false with the reason in `error`.
bool parseRecipe(const Json& j, SoundRecipe& out, std::string& error);
// Frequency of a note name ("A4" = 440 Hz, "C#3", "Eb5"); 0 for "-" or a name it cannot read.
float noteFrequency(const std::string& name);
// Highest sample a synthesised sound reaches: -1.5 dB below full scale.
constexpr float kSoundCeiling = 0.8414f;
// How loud samples sound, in dB below full scale: the loudest 50 ms window's root-mean-square
// after a high-pass at 120 Hz (the ear hears little of a deep rumble's power). A full-scale
// 1 kHz sine measures about -3 dB; silence -120 dB.
float loudness(const std::vector<float>& samples, int sampleRate);
// The samples of a recipe, mono, within ±kSoundCeiling.
std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate);
// A short blip whose pitch comes from the name: what a clip without a recipe sounds like.
SoundRecipe defaultRecipeFor(const std::string& clipName);

}  // namespace st
