#pragma once

#include "platform/audio/ClipRecipe.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tr {

// A source-filter voice for cries, groans and yells: glottal pulses with a pitch contour, period
// jitter and shimmer, breath noise shaped by the glottal opening, and period doubling for rasp,
// all through a cascade of five formant resonators gliding between vowels.
class FormantVoice {
public:
    // Grown-man formants for "a" (father), "ae" (cat), "e" (bed), "i" (see), "o" (law),
    // "oh" (go), "u" (boot), "uh" (cup), "er" (bird) and "m" (a closed-mouth hum).
    static std::optional<Formants> vowel(std::string_view name);
    static std::vector<std::string_view> vowelNames();

    // Raw voice, peak about 1, before the part's envelope and gain.
    static std::vector<float> render(const VoiceParams& voice, double length, int sampleRate,
                                     std::uint32_t seed);
};

} // namespace tr
