#pragma once

// The parsed form of a sound recipe (see ClipSynth.h for the JSON it comes from). Plain data:
// RecipeParser fills it, ClipSynth renders it, tests may build one by hand.

#include "platform/core/DataError.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tr {

// A recipe's error is a DataError whose place is a JSON pointer ("/parts/2/env/attack"), "/" for the
// whole file, or "line L, column C" when the text is not JSON at all.
template <class T>
struct SynthResult {
    std::optional<T> value;
    DataError error;

    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

// A value over a part's own time in seconds, held between and beyond its points. Geometric
// blending is for frequencies, so a sweep moves evenly in pitch rather than in hertz.
struct Curve {
    enum class Blend { Linear, Geometric };

    std::vector<std::pair<double, double>> points; // (time, value), time not decreasing
    Blend blend = Blend::Linear;

    static Curve constant(double value, Blend blend = Blend::Linear) { return Curve{{{0.0, value}}, blend}; }
    double at(double time) const;
    bool empty() const { return points.empty(); }
};

// Attack from silence, decay towards sustain, hold, then release over the part's last seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;

    double at(double time, double length) const;
};

enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct FilterParams {
    FilterType type = FilterType::None;
    Curve freq;
    double q = 0.707;
};

// Vibrato depth is in semitones, tremolo depth a fraction of the level.
struct Modulation {
    double rate = 0.0;
    double depth = 0.0;

    bool active() const { return rate > 0.0 && depth > 0.0; }
};

enum class Waveform { Sine, Triangle, Square, Saw };

struct ToneParams {
    Waveform wave = Waveform::Sine;
    Curve freq;
    double duty = 0.5;
    Modulation vibrato;
    double fmRatio = 0.0; // modulator frequency as a multiple of the carrier; 0 = no FM
    Curve fmIndex;
};

enum class NoiseColor { White, Pink, Brown };

struct NoiseParams {
    NoiseColor color = NoiseColor::White;
};

struct Note {
    double beat = 0.0;
    double beats = 1.0;
    std::vector<double> freqs; // one for a melody note, several for a chord
};

struct NotesParams {
    Waveform wave = Waveform::Triangle;
    double bpm = 120.0;
    double duty = 0.5;
    double detune = 0.0; // cents; a second voice this far sharp thickens pads
    Modulation vibrato;
    std::vector<Note> notes;
};

// The first five resonances of a vocal tract shaping one vowel.
struct Formants {
    std::array<double, 5> freq{};
    std::array<double, 5> bandwidth{};
};

struct VoiceParams {
    Curve pitch;                                     // glottal frequency, Hz
    std::vector<std::pair<double, Formants>> vowels; // (time, formants), glided between
    double tract = 1.0;                              // formant scale: ~1 grown man, ~1.15 woman, ~1.3 child
    double jitter = 0.01;                            // random period change, fraction of a period
    double shimmer = 0.05;
    double open = 0.6; // open quotient: low is pressed and bright (a yell), high is lax
    Curve breath;      // aspiration noise 0..1
    Curve rough;       // period doubling and fold noise 0..1, for growls and rasp
    Curve voicing;     // glottal pulses 0..1; lets a cry start on a bare "h"
    Modulation vibrato;
};

using PartKind = std::variant<ToneParams, NoiseParams, NotesParams, VoiceParams>;

struct Part {
    PartKind kind;
    double start = 0.0;
    double length = 0.0; // for notes, worked out from the last note and the release
    double gain = 1.0;
    double drive = 0.0; // soft saturation 0..1
    Envelope env;
    FilterParams filter;
    Modulation tremolo;
};

struct Echo {
    double delay = 0.0;
    double feedback = 0.0;
    double mix = 0.0;

    bool active() const { return delay > 0.0 && mix > 0.0; }
};

struct ClipRecipe {
    std::string name;
    double duration = 0.0; // 0: up to the end of the last part
    bool loop = false;
    double peak = 0.9;
    std::uint32_t seed = 1;
    Echo echo;
    std::vector<Part> parts;
};

} // namespace tr
