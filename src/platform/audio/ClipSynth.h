#pragma once

// Sound recipes: every clip the game plays is synthesized at start-up from a short JSON file in
// assets/sounds/, named after the clip ("jump.json" makes "jump"). Mono, 44100 Hz.
//
//   {
//     "about":    "free text, ignored",
//     "duration": 1.5,          seconds; default: where the last part ends. Required for loops.
//     "loop":     false,        true: the clip repeats seamlessly (see below)
//     "peak":     0.9,          the finished clip is scaled so its loudest sample is this
//     "seed":     1,            noise, jitter and breath are random but the same every run
//     "echo":     { "delay": 0.3, "feedback": 0.3, "mix": 0.2 },
//     "parts":    [ part, ... ] layered: all parts are summed
//   }
//
// Every part has:
//   "type":    "tone" | "noise" | "notes" | "voice"                          (required)
//   "start":   seconds into the clip (0)      "length": seconds (required; not for notes)
//   "gain":    peak level of this part (1)    "drive": soft saturation 0..1 (0)
//   "env":     { "attack": 0.005, "decay": 0, "sustain": 1, "release": 0.02 }  seconds, level;
//              the release takes the part's last seconds
//   "filter":  { "type": "lowpass" | "highpass" | "bandpass", "freq": curve, "q": 0.707 }
//   "tremolo": { "rate": Hz, "depth": 0..1 }
// tone:  "wave": "sine" | "triangle" | "square" | "saw" ("sine"), "freq": curve (required),
//        "duty": 0.5 for square, "vibrato": { "rate": Hz, "depth": semitones },
//        "fm": { "ratio": modulator/carrier, "index": curve }
// noise: "color": "white" | "pink" | "brown" ("white")
// notes: a phrase on one instrument; "wave", "duty", "vibrato" as for tone, "bpm" (required),
//        "detune": cents for a second, slightly sharp oscillator (0),
//        "notes": [[beat, beats, "C4"], [beat, beats, ["C3", "E3", "G3"]], ...]  (required);
//        "env" shapes every note, its release ringing on after the note's beats
// voice: "pitch": curve in Hz (required); "vowel": "a" or [[time, "a"], [time, "o"], ...]
//        gliding between a ae e i o oh u uh er m ("a"); "tract": formant scale, ~1 man,
//        ~1.15 woman, ~1.3 child (1); "jitter": 0.01, "shimmer": 0.05 (random period and
//        level change per cycle); "open": open quotient 0.3 pressed .. 0.9 lax (0.6);
//        "breath": curve 0..1 (0.1); "rough": curve 0..1, rasp and growl (0);
//        "voicing": curve 0..1, glottal pulses, so a cry can start on a bare breath (1);
//        "vibrato" as for tone
//
// A curve is a number, [from, to] sweeping across the part, or [[time, value], ...] in seconds
// from the part's start, held beyond its ends. Frequencies sweep evenly in pitch.
//
// Loops: parts that ring on past "duration" wrap round to the start, as they would when the clip
// repeats. A tone or noise part that starts at 0 and lasts the whole loop is rendered as one
// seamless cycle: its envelope is ignored, its oscillators and tremolo are nudged to finish whole
// cycles per loop, and its noise and filter join up end to start.
//
// Anything else, an unknown field, a wrong type, a value out of range, is an error naming the
// file and the JSON pointer to the fault, such as "jump.json: /parts/1/freq: expected a number".

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRecipe.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tr {

class ClipSynth {
public:
    /// Changes whenever the same recipe would render different samples: stored clips made by
    /// another version are not used.
    static constexpr const char* version = "1";

    explicit ClipSynth(int sampleRate = AudioClip::defaultSampleRate) : sampleRate_(sampleRate) {}

    /// How many frames render() makes of the recipe, without rendering it.
    std::size_t frameCount(const ClipRecipe& recipe) const;

    // clipName defaults to the stem of fileName, which otherwise only labels errors.
    SynthResult<AudioClip> fromJson(std::string_view text, const std::string& fileName,
                                    const std::string& clipName = {}) const;
    SynthResult<AudioClip> fromFile(const std::filesystem::path& file) const;

    // Fails only on a recipe that renders to silence.
    SynthResult<AudioClip> render(const ClipRecipe& recipe, const std::string& fileName = {}) const;

    int sampleRate() const { return sampleRate_; }

private:
    int sampleRate_;
};

} // namespace tr
