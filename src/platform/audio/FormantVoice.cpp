#include "platform/audio/FormantVoice.h"

#include "platform/audio/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tr {

namespace {

using std::numbers::pi;

struct VowelEntry {
    std::string_view name;
    Formants formants;
};

// Average adult male formants from classic vowel surveys; F4 and F5 barely move between vowels
// but give the voice its presence.
const VowelEntry vowelTable[] = {
    {"a", {{730, 1090, 2440, 3300, 3750}, {90, 110, 160, 250, 300}}},
    {"ae", {{660, 1720, 2410, 3300, 3750}, {80, 100, 150, 250, 300}}},
    {"e", {{530, 1840, 2480, 3300, 3750}, {70, 100, 150, 250, 300}}},
    {"i", {{270, 2290, 3010, 3500, 3900}, {60, 90, 150, 250, 300}}},
    {"o", {{570, 840, 2410, 3300, 3750}, {80, 90, 150, 250, 300}}},
    {"oh", {{490, 910, 2450, 3300, 3750}, {70, 90, 150, 250, 300}}},
    {"u", {{300, 870, 2240, 3300, 3750}, {60, 90, 150, 250, 300}}},
    {"uh", {{640, 1190, 2390, 3300, 3750}, {80, 100, 150, 250, 300}}},
    {"er", {{490, 1350, 1690, 3300, 3750}, {70, 100, 120, 250, 300}}},
    {"m", {{250, 1100, 2300, 3300, 3750}, {60, 300, 400, 450, 500}}},
};

// Klatt's two-pole resonator: unity gain at DC, so a cascade keeps the natural balance between
// formants without hand-set amplitudes.
class Resonator {
public:
    void set(double freq, double bandwidth, double sampleRate) {
        const double t = 1.0 / sampleRate;
        c_ = -std::exp(-2.0 * pi * bandwidth * t);
        b_ = 2.0 * std::exp(-pi * bandwidth * t) * std::cos(2.0 * pi * freq * t);
        a_ = 1.0 - b_ - c_;
    }
    double tick(double x) {
        const double y = a_ * x + b_ * y1_ + c_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double a_ = 1.0, b_ = 0.0, c_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

Formants formantsAt(const std::vector<std::pair<double, Formants>>& vowels, double time) {
    if (vowels.empty()) return vowelTable[0].formants;
    if (time <= vowels.front().first) return vowels.front().second;
    if (time >= vowels.back().first) return vowels.back().second;
    std::size_t i = 1;
    while (i < vowels.size() && vowels[i].first < time) ++i;
    const auto& [t0, f0] = vowels[i - 1];
    const auto& [t1, f1] = vowels[i];
    const double u = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0;
    Formants out;
    for (std::size_t k = 0; k < out.freq.size(); ++k) {
        out.freq[k] = f0.freq[k] + (f1.freq[k] - f0.freq[k]) * u;
        out.bandwidth[k] = f0.bandwidth[k] + (f1.bandwidth[k] - f0.bandwidth[k]) * u;
    }
    return out;
}

// Rosenberg's glottal flow over one period: a smooth opening, a faster closing, then shut. The
// abrupt closure is what excites the formants, so a small open quotient sounds pressed.
double glottalFlow(double phase, double openQuotient) {
    const double opening = 0.72 * openQuotient;
    const double closing = 0.28 * openQuotient;
    if (phase < opening) return 0.5 * (1.0 - std::cos(pi * phase / opening));
    if (phase < opening + closing) return std::cos(0.5 * pi * (phase - opening) / closing);
    return 0.0;
}

} // namespace

std::optional<Formants> FormantVoice::vowel(std::string_view name) {
    for (const VowelEntry& v : vowelTable)
        if (v.name == name) return v.formants;
    return std::nullopt;
}

std::vector<std::string_view> FormantVoice::vowelNames() {
    std::vector<std::string_view> names;
    for (const VowelEntry& v : vowelTable) names.push_back(v.name);
    return names;
}

std::vector<float> FormantVoice::render(const VoiceParams& voice, double length, int sampleRate,
                                        std::uint32_t seed) {
    const double sr = sampleRate;
    const std::size_t frames = static_cast<std::size_t>(std::max(0.0, length) * sr);
    std::vector<float> out(frames);
    if (frames == 0) return out;

    std::mt19937 rng(seed);
    std::normal_distribution<double> gauss(0.0, 1.0);

    // A slow wander of pitch, a few hertz wide, on top of the per-period jitter: a held cry is
    // never quite steady.
    const double driftPole = std::exp(-2.0 * pi * 4.0 / sr);
    const double driftDrive = 2.0 * voice.jitter / std::sqrt((1.0 - driftPole) / (1.0 + driftPole));
    double drift = 0.0;

    std::array<Resonator, 5> tract;
    StateVariableFilter dcBlock(StateVariableFilter::Output::Highpass, sr);
    dcBlock.setCutoff(40.0, 0.707);
    StateVariableFilter breathTilt(StateVariableFilter::Output::Highpass, sr);
    breathTilt.setCutoff(400.0, 0.6);
    // Effort flattens the source spectrum: a pressed yell carries far more energy at 2-4 kHz than
    // speech does, which is most of what makes it a yell. Tied to the open quotient.
    StateVariableFilter effortShelf(StateVariableFilter::Output::Highpass, sr);
    effortShelf.setCutoff(900.0, 0.6);
    StateVariableFilter effortShelfHigh(StateVariableFilter::Output::Highpass, sr);
    effortShelfHigh.setCutoff(2200.0, 0.6);
    const double effort = std::clamp((0.75 - voice.open) / 0.35, 0.0, 1.0);
    const double shelfGain = std::pow(10.0, (4.0 + 7.0 * effort) / 20.0) - 1.0;
    const double shelfHighGain = std::pow(10.0, (6.0 + 8.0 * effort) / 20.0) - 1.0;
    // The cascade falls away steeply above its fifth formant; real voices keep some edge and hiss
    // up there, so a little of the source skips the tract.
    StateVariableFilter presence(StateVariableFilter::Output::Bandpass, sr);
    presence.setCutoff(4500.0, 0.5);
    const double presenceGain = 0.04 + 0.12 * effort;

    double periodStart = 0.0;
    double periodLength = 0.0;
    double nextPeriod = 0.0;
    double periodAmp = 1.0;
    double previousFlow = 0.0;
    long periodIndex = -1;
    double peak = 0.0;
    constexpr std::size_t controlEvery = 16;

    for (std::size_t n = 0; n < frames; ++n) {
        const double time = static_cast<double>(n) / sr;
        drift = driftPole * drift + (1.0 - driftPole) * driftDrive * gauss(rng);
        double f0 = voice.pitch.at(time) * std::exp(drift);
        if (voice.vibrato.active())
            f0 *= std::pow(2.0, voice.vibrato.depth / 12.0 * std::sin(2.0 * pi * voice.vibrato.rate * time));
        const double rough = voice.rough.at(time);

        if (static_cast<double>(n) >= nextPeriod) {
            ++periodIndex;
            periodStart = nextPeriod;
            periodLength = sr / std::max(f0, 20.0) * (1.0 + voice.jitter * std::clamp(gauss(rng), -3.0, 3.0));
            periodAmp = 1.0 + voice.shimmer * std::clamp(gauss(rng), -3.0, 3.0);
            // Period doubling: every other cycle weaker and longer, heard as rasp or growl.
            if (periodIndex % 2 == 1) {
                periodAmp *= 1.0 - 0.6 * rough;
                periodLength *= 1.0 + 0.12 * rough;
            } else {
                periodLength *= 1.0 - 0.05 * rough;
            }
            periodLength = std::max(periodLength, 4.0);
            nextPeriod = periodStart + periodLength;
        }

        if (n % controlEvery == 0) {
            Formants f = formantsAt(voice.vowels, time);
            for (std::size_t k = 0; k < tract.size(); ++k) f.freq[k] *= voice.tract;
            // A yell pitched above its first formant drags the formant up with it; without this
            // high cries lose their vowel and turn into whistles.
            f.freq[0] = std::max(f.freq[0], 1.1 * f0);
            f.freq[1] = std::max(f.freq[1], f.freq[0] + 250.0);
            for (std::size_t k = 0; k < tract.size(); ++k)
                tract[k].set(std::min(f.freq[k], 0.45 * sr), f.bandwidth[k] * (1.0 + 0.3 * rough), sr);
        }

        const double phase = std::clamp((static_cast<double>(n) - periodStart) / periodLength, 0.0, 1.0);
        const double flow = glottalFlow(phase, voice.open);
        // The flow's slope stands in for lip radiation; scaled so loudness follows pitch gently.
        const double pulse = (flow - previousFlow) * periodLength * (f0 / 200.0) * 0.1;
        previousFlow = flow;

        const double noise = breathTilt.tick(gauss(rng));
        const double opening = 0.3 + 0.7 * flow;
        const double fold = rough * noise * flow * 0.25;
        const double breathLevel = voice.breath.at(time);
        const double breath = breathLevel * noise * opening * 0.35;
        double voiced = pulse * periodAmp * voice.voicing.at(time);
        voiced += shelfGain * effortShelf.tick(voiced);
        voiced += shelfHighGain * effortShelfHigh.tick(voiced);
        const double edge = presence.tick(voiced) * presenceGain;
        double x = voiced + breath + fold;
        for (Resonator& r : tract) x = r.tick(x);
        x += edge;
        x = dcBlock.tick(x);
        out[n] = static_cast<float>(x);
        peak = std::max(peak, std::fabs(x));
    }

    if (peak > 0.0)
        for (float& s : out) s = static_cast<float>(s / peak);
    return out;
}

} // namespace tr
