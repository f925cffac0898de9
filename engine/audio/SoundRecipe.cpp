/*
 * Turns a JSON recipe into mono samples. parseRecipe holds numbers, counts and total duration to
 * bounds; synthesize then sizes a buffer from the duration, has tone add each layer or note into
 * it, and scales the mix by its measured loudness. Layer gains therefore matter against each
 * other, not as absolute volume. A recipe gives the same samples each time at a given rate, since
 * the noise starts from a fixed seed.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>

namespace st {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

bool readWave(const std::string& s, Wave& w) {
    if (s == "sine") w = Wave::Sine;
    else if (s == "square") w = Wave::Square;
    else if (s == "saw") w = Wave::Saw;
    else if (s == "triangle") w = Wave::Triangle;
    else if (s == "noise") w = Wave::Noise;
    else return false;
    return true;
}

// Every number of a recipe (seconds, hertz, gains, semitones) lies well inside this.
constexpr double kMaxNumber = 100000.0;

// The negated range test makes NaN fail too. out is written only on success, which lets
// parseRecipe try freq first as a number and then as a pair.
bool finiteNumber(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!(d >= -kMaxNumber && d <= kMaxNumber)) return false;
    out = static_cast<float>(d);
    return true;
}

// A missing key is a success and leaves out at its default; only a present but bad value fails.
bool number(const Json& j, const char* key, float& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!finiteNumber(j[key], out)) {
        error = std::string("\"") + key + "\" must be a number between -100000 and 100000";
        return false;
    }
    return true;
}

// The phase counts cycles, and only its fraction matters: 2.25 gives p = 0.25, where the sine is
// at 1, the triangle at 0 and the saw at -0.5. The square is kept to 0.7, so its RMS is near the
// sine's 0.707. Noise is made in tone itself.
float oscillator(Wave w, float phase) {
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Square: return p < 0.5f ? 0.7f : -0.7f;
        case Wave::Saw: return 2.0f * p - 1.0f;
        case Wave::Triangle: return 1.0f - 4.0f * std::abs(p - 0.5f);
        case Wave::Noise: return 0.0f;
    }
    return 0.0f;
}

// One tone of `length` seconds written into out from sample `first`.
// A looping sound wraps what rings past its end round to its start.
void tone(const SoundLayer& l, float f0, float f1, float length, size_t first, int rate, uint32_t& noise, bool wrap,
          std::vector<float>& out) {
    auto n = static_cast<size_t>(std::max(0.0f, length) * static_cast<float>(rate));
    if (wrap) n = std::min(n, out.size());
    double phase = 0.0;
    float low = 0.0f;
    float lp1 = 0.0f, lp2 = 0.0f;
    // One-pole coefficient for the cut-off: near 0 the output follows slowly, at 1 immediately.
    // 1000 Hz at a rate of 48000 gives 1 - exp(-0.131), about 0.123.
    const float kFilter = l.filter > 0.0f ? 1.0f - std::exp(-kTau * l.filter / static_cast<float>(rate)) : 1.0f;
    for (size_t i = 0; i < n && (wrap || first + i < out.size()); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float u = length > 0.0f ? t / length : 1.0f;
        // The sweep is geometric, so equal times cover equal musical intervals: 900 to 200 Hz
        // passes about 424 Hz halfway, not 550. The floors of 1 keep the ratio positive and its
        // divisor from being zero.
        float f = f0 * std::pow(std::max(f1, 1.0f) / std::max(f0, 1.0f), u);
        if (l.vibratoDepth != 0.0f) f *= std::exp2(l.vibratoDepth / 12.0f * std::sin(kTau * l.vibratoRate * t));
        float s;
        if (l.wave == Wave::Noise) {
            // A linear congruential step that relies on 32-bit wraparound. The top 24 bits are
            // used, since the low bits of such a generator repeat quickly; they map to -1 up to
            // just under 1.
            noise = noise * 1664525u + 1013904223u;
            const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
            // A one-pole low-pass: `f` sets how bright the noise is.
            const float k = 1.0f - std::exp(-kTau * f / static_cast<float>(rate));
            low += k * (white - low);
            s = low * 1.6f;
        } else {
            // Summed sample by sample instead of computed as f times t, so the wave runs on
            // without jumps while sweep and vibrato change f.
            phase += static_cast<double>(f) / rate;
            s = oscillator(l.wave, static_cast<float>(phase));
        }
        if (l.filter > 0.0f) {  // two one-pole low-passes in a row: 12 dB an octave
            lp1 += kFilter * (s - lp1);
            lp2 += kFilter * (lp1 - lp2);
            s = lp2;
        }
        const float attack = l.attack > 0.0f ? std::min(t / l.attack, 1.0f) : 1.0f;
        // Reaches 0 at the tone's end, which avoids a click there. With curve 2 the fade is 0.25
        // halfway through.
        const float fade = std::pow(std::max(0.0f, 1.0f - u), std::max(l.curve, 0.01f));
        // Adds, so that layers and notes mix. Without wrap the loop ends at the buffer's end and
        // the modulo changes nothing.
        out[(first + i) % out.size()] += s * l.gain * attack * fade;
    }
}

}  // namespace

// For a tune the length field is ignored: a start of 0.5 with 4 notes of 0.25 s gives 1.5 s.
float SoundRecipe::duration() const {
    float d = 0.0f;
    for (const SoundLayer& l : layers)
        d = std::max(d, l.start + (l.notes.empty() ? l.length : l.beat * static_cast<float>(l.notes.size())));
    return d;
}

float noteFrequency(const std::string& name) {
    if (name.empty() || name == "-") return 0.0f;
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semi = semis[letter - 'A'];
    size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semi += name[i++] == '#' ? 1 : -1;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0.0f;
    const int octave = name[i] - '0';
    // Octaves begin at C, and A is 9 semitones above it. Eb5: E is 4, the flat makes it 3, and 12
    // + 3 - 9 = 6 semitones above A4, about 622 Hz.
    const int fromA4 = (octave - 4) * 12 + semi - 9;
    return 440.0f * std::exp2(static_cast<float>(fromA4) / 12.0f);
}

bool parseRecipe(const Json& j, SoundRecipe& out, std::string& error) {
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        error = "a recipe needs a non-empty \"layers\" list";
        return false;
    }
    // Resets out, so a reused recipe carries nothing over from an earlier parse.
    out.layers.clear();
    out.level = -18.0f;
    out.loop = false;
    if (!number(j, "level", out.level, error)) return false;
    if (out.level > -3.0f || out.level < -60.0f) {
        error = "\"level\" must lie between -60 and -3 (dB)";
        return false;
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            error = "\"loop\" must be true or false";
            return false;
        }
        out.loop = j["loop"].get<bool>();
    }
    if (j["layers"].size() > kMaxLayers) {
        error = "more than " + std::to_string(kMaxLayers) + " layers";
        return false;
    }
    for (const Json& lj : j["layers"]) {
        if (!lj.is_object()) {
            error = "each layer must be an object";
            return false;
        }
        SoundLayer l;
        if (lj.contains("wave") && (!lj["wave"].is_string() || !readWave(lj["wave"].get<std::string>(), l.wave))) {
            error = "\"wave\" must be sine, square, saw, triangle or noise";
            return false;
        }
        if (lj.contains("freq")) {
            const Json& f = lj["freq"];
            if (finiteNumber(f, l.freqStart)) {
                l.freqEnd = l.freqStart;
            } else if (f.is_array() && f.size() == 2 && finiteNumber(f[0], l.freqStart) &&
                       finiteNumber(f[1], l.freqEnd)) {
            } else {
                error = "\"freq\" must be a number or [start, end]";
                return false;
            }
        }
        if (!number(lj, "start", l.start, error) || !number(lj, "length", l.length, error) ||
            !number(lj, "attack", l.attack, error) || !number(lj, "curve", l.curve, error) ||
            !number(lj, "gain", l.gain, error) || !number(lj, "beat", l.beat, error) ||
            !number(lj, "filter", l.filter, error))
            return false;
        if (lj.contains("vibrato")) {
            const Json& v = lj["vibrato"];
            if (!v.is_array() || v.size() != 2 || !finiteNumber(v[0], l.vibratoDepth) ||
                !finiteNumber(v[1], l.vibratoRate)) {
                error = "\"vibrato\" must be [depth in semitones, rate in Hz]";
                return false;
            }
        }
        if (lj.contains("notes")) {
            if (!lj["notes"].is_string()) {
                error = "\"notes\" must be a string of note names";
                return false;
            }
            std::istringstream words(lj["notes"].get<std::string>());
            for (std::string w; words >> w;) {
                const float f = noteFrequency(w);
                // 0 stands for both a rest and an unreadable name, so the word itself tells them
                // apart.
                if (f == 0.0f && w != "-") {
                    error = "'" + w + "' is not a note (A4, C#3, Eb5 or - for a rest)";
                    return false;
                }
                if (l.notes.size() == kMaxNotes) {
                    error = "more than " + std::to_string(kMaxNotes) + " notes in a layer";
                    return false;
                }
                l.notes.push_back(f);
            }
            if (l.beat <= 0.0f) {
                error = "\"beat\" must be positive";
                return false;
            }
        }
        // A notes string of blanks leaves the list empty; the layer then counts as a plain tone
        // and needs a length.
        if (l.notes.empty() && l.length <= 0.0f) {
            error = "\"length\" must be positive";
            return false;
        }
        if (l.start < 0.0f) {
            error = "\"start\" cannot be negative";
            return false;
        }
        out.layers.push_back(l);
    }
    // Checked once all layers are in, as any of them can set the total; this bounds the buffer
    // synthesize allocates.
    if (!(out.duration() <= kMaxSeconds)) {
        error = "the sound would last longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
        return false;
    }
    return true;
}

float loudness(const std::vector<float>& samples, int rate) {
    if (samples.empty() || rate <= 0) return -120.0f;
    // Two first-order high-passes at 120 Hz (bilinear form: no loss towards the top).
    const float k = std::tan(std::numbers::pi_v<float> * 120.0f / static_cast<float>(rate));
    const float a = 1.0f / (1.0f + k), b = (1.0f - k) / (1.0f + k);
    std::vector<double> power(samples.size());
    float x1 = 0, y1 = 0, z1 = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float y = a * (samples[i] - x1) + b * y1;
        const float z = a * (y - y1) + b * z1;
        x1 = samples[i], y1 = y, z1 = z;
        power[i] = static_cast<double>(z) * z;
    }
    // A sound shorter than 50 ms is measured over its own length, not padded with silence.
    const size_t window = std::min(samples.size(), static_cast<size_t>(rate / 20));
    double sum = 0, best = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // A running sum: the new sample's power comes in and the one leaving the window goes out,
        // so the cost does not grow with the window. Only full windows compete for best.
        sum += power[i];
        if (i >= window) sum -= power[i - window];
        if (i + 1 >= window) best = std::max(best, sum / static_cast<double>(window));
    }
    // A mean power of 1e-12 is -120 dB; the test also keeps zero or a slightly negative rounding
    // remainder out of the logarithm.
    return best > 1e-12 ? static_cast<float>(10.0 * std::log10(best)) : -120.0f;
}

std::vector<float> synthesize(const SoundRecipe& r, int rate) {
    const auto exact = static_cast<size_t>(std::lround(r.duration() * static_cast<float>(rate)));
    // A loop gets no extra sample, which would leave a gap at the joint. Either way the buffer
    // holds at least one, as tone's modulo needs.
    std::vector<float> out(r.loop ? std::max<size_t>(exact, 1) : exact + 1, 0.0f);
    // One generator state runs through all the tones, so two noise layers do not start on the same
    // samples.
    uint32_t noise = 12345u;
    for (const SoundLayer& l : r.layers) {
        const auto first = static_cast<size_t>(l.start * static_cast<float>(rate));
        if (l.notes.empty()) {
            tone(l, l.freqStart, l.freqEnd, l.length, first, rate, noise, r.loop, out);
            continue;
        }
        for (size_t k = 0; k < l.notes.size(); ++k) {
            if (l.notes[k] <= 0.0f) continue;
            // Placed from the note's index, so rounding does not add up over a long tune.
            const auto at = first + static_cast<size_t>(static_cast<float>(k) * l.beat * static_cast<float>(rate));
            // The last 5% of the beat is left silent to part the notes: 0.25 s sounds for 0.2375
            // s.
            tone(l, l.notes[k], l.notes[k], l.beat * 0.95f, at, rate, noise, r.loop, out);
        }
    }
    // Brought to the recipe's level, then held under the ceiling by a soft knee: loud peaks bend
    // rather than clip. The knee takes some loudness off, so the level is sought twice.
    constexpr float knee = 0.6f * kSoundCeiling;
    for (int pass = 0; pass < 2; ++pass) {
        const float now = loudness(out, rate);
        // Silence has no level to bring up; the gain would be enormous.
        if (now <= -119.0f) break;
        // Decibels to a factor: from -12 to -18 dB the gain is 10 to the power -0.3, about 0.5.
        const float gain = std::pow(10.0f, (r.level - now) / 20.0f);
        for (float& s : out) {
            const float m = std::abs(s * gain);
            // Up to the knee, about 0.505, samples pass unchanged; above it tanh nears the ceiling
            // without exceeding it. A peak of 1.0 comes out at about 0.81.
            const float bent = m <= knee ? m : knee + (kSoundCeiling - knee) * std::tanh((m - knee) / (kSoundCeiling - knee));
            s = std::copysign(bent, s);
        }
    }
    return out;
}

SoundRecipe defaultRecipeFor(const std::string& clipName) {
    uint32_t h = 2166136261u;
    // FNV-1a over the bytes; the cast gives the same pitch whether char is signed or not. A hash
    // whose remainder is 100 starts at 400 Hz and falls to 280.
    for (char c : clipName) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    SoundLayer l;
    l.wave = Wave::Triangle;
    l.freqStart = 300.0f + static_cast<float>(h % 600u);
    l.freqEnd = l.freqStart * 0.7f;
    l.length = 0.15f;
    l.gain = 0.4f;
    return SoundRecipe{{l}};
}

}  // namespace st
