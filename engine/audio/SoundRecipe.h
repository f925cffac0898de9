// Sounds made from small recipes instead of recorded files: layers of a waveform (sine, square,
// saw, triangle or noise) with a pitch sweep and an envelope, or a tune of notes played on one.
//     {"layers": [{"wave": "noise", "freq": [900, 200], "length": 0.18, "gain": 0.7},
//                 {"wave": "sine", "freq": [140, 50], "length": 0.2, "attack": 0.005}]}
//     {"layers": [{"wave": "triangle", "notes": "C4 E4 G4 - C5", "beat": 0.25, "gain": 0.3}]}
// Layer fields: wave, freq (Hz, or [start, end] for a sweep; for noise the brightness), start
// (seconds of delay), length (seconds; a tune: notes × beat), attack (seconds), curve (how
// sharply it fades, default 2), gain, vibrato ([depth in semitones, rate in Hz]).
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
};

struct SoundRecipe {
    std::vector<SoundLayer> layers;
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
// The samples of a recipe, mono, -1..1.
std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate);
// A short blip whose pitch comes from the name: what a clip without a recipe sounds like.
SoundRecipe defaultRecipeFor(const std::string& clipName);

}  // namespace st
