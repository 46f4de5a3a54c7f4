/*
 * Renders a recipe to the samples of one clip. Each part is generated, filtered, brought to its
 * own peak, shaped and added to a common mix; echo, a short end fade and a final scaling follow in
 * that order. A context built for each part carries the sample rate, the seed and whether the part
 * is one seamless cycle of the loop, and the oscillators, noise and filters adapt to that flag so
 * the end meets the start. Failures come back as an error in place of the clip.
 */
#include "platform/audio/ClipSynth.h"
#include "platform/core/FileRead.h"

#include "platform/audio/FormantVoice.h"
#include "platform/audio/RecipeParser.h"
#include "platform/audio/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>

namespace tr {

namespace {

using std::numbers::pi;
constexpr std::size_t controlEvery = 16; // samples between filter coefficient updates

// What a part's helpers need to know about the clip around it. render() fills a fresh one for each
// part; loopSeconds must be above zero when circular is set, since snapRate() divides by it.
struct PartContext {
    double sampleRate = 44100.0;
    bool circular = false; // renders one seamless cycle of the whole loop
    double loopSeconds = 0.0;
    std::uint32_t seed = 1;
};

double frac(double x) { return x - std::floor(x); }

// A whole number of cycles per loop, so a repeating LFO lines up with itself.
double snapRate(double hz, const PartContext& ctx) {
    if (!ctx.circular || hz <= 0.0) return hz;
    // At 0.7 Hz in a 4 s loop, 2.8 cycles round to 3 and the rate becomes 0.75 Hz. The lower limit
    // of one cycle keeps a very slow rate from rounding to none.
    return std::max(1.0, std::round(hz * ctx.loopSeconds)) / ctx.loopSeconds;
}

// Band-limited step correction: keeps square and saw waves from aliasing into a harsh fizz.
double polyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    // t is the phase in turns and dt its step per sample. The correction runs from -1 to 0 in the
    // step after a wrap and from 0 to 1 in the step before it, and is zero elsewhere.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects a phase from 0 up to 1, so callers wrap it with frac(). dt matters just to the waves
// that jump, saw and square.
double oscillator(Waveform wave, double phase, double dt, double duty) {
    switch (wave) {
    case Waveform::Sine:
        return std::sin(2.0 * pi * phase);
    case Waveform::Triangle:
        return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Waveform::Saw:
        // Right after the wrap the bare saw is at -1 and the correction is -1 too, so the result
        // is 0, the middle of the jump.
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Waveform::Square:
        // The square jumps twice, up at phase 0 and down at duty. The second correction shifts the
        // phase so that its own wrap falls at duty, and is subtracted because that edge goes down.
        return (phase < duty ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(frac(phase + 1.0 - duty), dt);
    }
    return 0.0;
}

double vibratoFactor(const Modulation& vibrato, double time, const PartContext& ctx) {
    if (!vibrato.active()) return 1.0;
    // Depth counts semitones, twelve to a doubling: a depth of 1 lifts 440 Hz to about 466 Hz at
    // the top of the swing.
    return std::pow(2.0, vibrato.depth / 12.0 * std::sin(2.0 * pi * snapRate(vibrato.rate, ctx) * time));
}

// Per-sample phase steps; in a seamless cycle they are scaled to add up to whole turns.
std::vector<double> phaseSteps(std::size_t frames, const PartContext& ctx, auto&& hzAt) {
    std::vector<double> steps(frames);
    double total = 0.0;
    for (std::size_t n = 0; n < frames; ++n) {
        steps[n] = hzAt(static_cast<double>(n) / ctx.sampleRate) / ctx.sampleRate;
        total += steps[n];
    }
    if (ctx.circular && total > 0.0) {
        // A loop that would take 110.3 turns is slowed to exactly 110, so the phase at the end
        // meets the phase at the start. At least one turn is kept.
        const double scale = std::max(1.0, std::round(total)) / total;
        for (double& s : steps) s *= scale;
    }
    return steps;
}

std::vector<float> renderTone(const ToneParams& tone, std::size_t frames, const PartContext& ctx) {
    std::vector<float> out(frames);
    auto carrierHz = [&](double t) { return tone.freq.at(t) * vibratoFactor(tone.vibrato, t, ctx); };
    const std::vector<double> steps = phaseSteps(frames, ctx, carrierHz);
    std::vector<double> modSteps;
    // The modulator gets steps of its own, rounded to whole turns separately, because a carrier
    // that closes its cycle does not make the modulator close too.
    if (tone.fmRatio > 0.0)
        modSteps = phaseSteps(frames, ctx, [&](double t) { return carrierHz(t) * tone.fmRatio; });
    double phase = 0.0;
    double modPhase = 0.0;
    for (std::size_t n = 0; n < frames; ++n) {
        double p = phase;
        if (!modSteps.empty()) {
            // The index is in radians while phases are in turns, hence the division by two pi. The
            // sum can leave 0..1 or go negative, so it is wrapped before the oscillator sees it.
            p += tone.fmIndex.at(static_cast<double>(n) / ctx.sampleRate) * std::sin(2.0 * pi * modPhase) /
                 (2.0 * pi);
            modPhase = frac(modPhase + modSteps[n]);
        }
        out[n] = static_cast<float>(oscillator(tone.wave, frac(p), steps[n], tone.duty));
        phase = frac(phase + steps[n]);
    }
    return out;
}

std::vector<float> renderNotes(const NotesParams& notes, const Envelope& env, std::size_t frames,
                               const PartContext& ctx) {
    std::vector<float> out(frames);
    const double beatSeconds = 60.0 / notes.bpm;
    const double detune = std::pow(2.0, notes.detune / 1200.0);
    for (const Note& note : notes.notes) {
        // The release is added after the written length, so a note holds for its full beats and
        // rings on under the next. At 120 bpm a one-beat note with a 0.02 s release lasts 0.52 s.
        const double noteSeconds = note.beats * beatSeconds + env.release;
        const auto first = static_cast<std::size_t>(note.beat * beatSeconds * ctx.sampleRate);
        const auto count = static_cast<std::size_t>(noteSeconds * ctx.sampleRate);
        for (double hz : note.freqs) {
            const int layers = notes.detune > 0.0 ? 2 : 1;
            for (int layer = 0; layer < layers; ++layer) {
                const double base = hz * (layer == 0 ? 1.0 : detune);
                // The detuned second voice starts a quarter turn along, so the two do not begin in
                // step.
                double phase = layer == 0 ? 0.0 : 0.25;
                // i counts from the note's own start, so envelope and vibrato begin afresh with
                // each note. Whatever runs past the part's end is dropped.
                for (std::size_t i = 0; i < count && first + i < frames; ++i) {
                    const double t = static_cast<double>(i) / ctx.sampleRate;
                    const double dt = base * vibratoFactor(notes.vibrato, t, ctx) / ctx.sampleRate;
                    // Two layers share the level between them, but chord tones simply add up;
                    // renderPart() evens out the total afterwards.
                    const double level = env.at(t, noteSeconds) / layers;
                    out[first + i] +=
                        static_cast<float>(level * oscillator(notes.wave, phase, dt, notes.duty));
                    phase = frac(phase + dt);
                }
            }
        }
    }
    return out;
}

// Runs a stateful per-sample process over buf. For a seamless cycle it goes round twice and
// keeps the second lap, so the state at the start is the state the end left behind.
template <class Tick>
void process(std::vector<float>& buf, bool circular, Tick&& tick) {
    // The first lap drops its results and leaves buf untouched, because the second must run over
    // the same input.
    if (circular)
        for (std::size_t n = 0; n < buf.size(); ++n) (void)tick(n, buf[n]);
    for (std::size_t n = 0; n < buf.size(); ++n) buf[n] = static_cast<float>(tick(n, buf[n]));
}

std::vector<float> renderNoise(const NoiseParams& noise, std::size_t frames, const PartContext& ctx) {
    // Seeded per part, so a repeated render in the same build draws the same noise.
    std::mt19937 rng(ctx.seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> out(frames);
    for (float& s : out) s = uniform(rng);
    // Kellet's pink filter; brown is leaky integration. Both get the circular treatment so a
    // looping rumble has no seam.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    // White noise has no memory from sample to sample, so it needs no second lap. The levels of
    // the other colours are rough, as renderPart() scales to the peak.
    switch (noise.color) {
    case NoiseColor::White:
        break;
    case NoiseColor::Pink:
        process(out, ctx.circular, [&](std::size_t, double w) {
            b0 = 0.99765 * b0 + w * 0.0990460;
            b1 = 0.96300 * b1 + w * 0.2965164;
            b2 = 0.57000 * b2 + w * 1.0526913;
            return (b0 + b1 + b2 + w * 0.1848) * 0.2;
        });
        break;
    case NoiseColor::Brown:
        process(out, ctx.circular, [&](std::size_t, double w) { return b0 = 0.996 * b0 + 0.06 * w; });
        break;
    }
    return out;
}

void applyFilter(std::vector<float>& buf, const FilterParams& filter, const PartContext& ctx) {
    if (filter.type == FilterType::None) return;
    const auto output = filter.type == FilterType::Lowpass    ? StateVariableFilter::Output::Lowpass
                        : filter.type == FilterType::Highpass ? StateVariableFilter::Output::Highpass
                                                              : StateVariableFilter::Output::Bandpass;
    StateVariableFilter svf(output, ctx.sampleRate);
    process(buf, ctx.circular, [&](std::size_t n, double x) {
        // Sample 0 meets this test, so the cutoff is set before the first tick, and set back to
        // the start of the curve when a second lap begins. At 44100 Hz an update comes about every
        // 0.36 ms.
        if (n % controlEvery == 0)
            svf.setCutoff(filter.freq.at(static_cast<double>(n) / ctx.sampleRate), filter.q);
        return svf.tick(x);
    });
}

// Makes one part at its final gain, ready to be added to the mix. The voice is asked for by
// seconds rather than frames, so everything after it goes by the buffer's own size.
std::vector<float> renderPart(const Part& part, std::size_t frames, const PartContext& ctx) {
    std::vector<float> buf;
    if (const auto* tone = std::get_if<ToneParams>(&part.kind))
        buf = renderTone(*tone, frames, ctx);
    else if (const auto* noise = std::get_if<NoiseParams>(&part.kind))
        buf = renderNoise(*noise, frames, ctx);
    else if (const auto* notes = std::get_if<NotesParams>(&part.kind))
        buf = renderNotes(*notes, part.env, frames, ctx);
    else if (const auto* voice = std::get_if<VoiceParams>(&part.kind))
        buf = FormantVoice::render(*voice, static_cast<double>(frames) / ctx.sampleRate,
                                   static_cast<int>(ctx.sampleRate), ctx.seed);

    applyFilter(buf, part.filter, ctx);

    // Gain means the part's own peak, whatever its filter took away.
    float peak = 0.0f;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    // A silent part is returned as it is, since the loop below divides by the peak.
    if (peak <= 0.0f) return buf;

    const double k = 1.0 + 8.0 * part.drive;
    // Dividing by tanh(k) keeps a full-scale sample at 1 while quieter ones rise: with a drive of
    // 0.5, k is 5 and a sample of 0.1 becomes about 0.46.
    const double driveNorm = std::tanh(k);
    const double tremoloRate = snapRate(part.tremolo.rate, ctx);
    // Notes already had the envelope applied one by one, and an attack or release on a seamless
    // cycle would be heard as a dip at each repeat.
    const bool ownEnvelope = !ctx.circular && !std::holds_alternative<NotesParams>(part.kind);
    for (std::size_t n = 0; n < buf.size(); ++n) {
        const double t = static_cast<double>(n) / ctx.sampleRate;
        double x = buf[n] / peak;
        // Saturation comes before tremolo and envelope, so it works on the normalized level and
        // does not weaken as the part fades.
        if (part.drive > 0.0) x = std::tanh(k * x) / driveNorm;
        if (part.tremolo.active())
            x *= 1.0 - part.tremolo.depth * 0.5 * (1.0 - std::cos(2.0 * pi * tremoloRate * t));
        if (ownEnvelope) x *= part.env.at(t, part.length);
        buf[n] = static_cast<float>(x * part.gain);
    }
    return buf;
}

void applyEcho(std::vector<float>& mix, const Echo& echo, bool loop, double sampleRate) {
    if (!echo.active() || mix.empty()) return;
    // At least one sample, so wet[n] reads an earlier entry and not itself.
    const auto delay = std::max<std::size_t>(1, static_cast<std::size_t>(echo.delay * sampleRate));
    const std::vector<float> dry = mix;
    std::vector<float> wet(mix.size(), 0.0f);
    // wet[n] = dry[n - d] + feedback * wet[n - d]; a loop feeds its tail back into its head, lap
    // after lap, until the repeats have died away.
    int laps = 1;
    if (loop) {
        laps = 2;
        // With a feedback of 0.5 this gives 11 laps. The cap of 12 also ends the count when the
        // feedback is 1 or more and would not shrink.
        for (double f = echo.feedback; f > 1e-3 && laps < 12; f *= echo.feedback) ++laps;
    }
    const std::size_t size = mix.size();
    for (int lap = 0; lap < laps; ++lap) {
        for (std::size_t n = 0; n < size; ++n) {
            if (!loop && n < delay) continue;
            // Whole sizes are added first so the unsigned subtraction cannot go below zero: with a
            // size of 100 and a delay of 250, sample 0 reads (0 + 300 - 250) % 100 = 50.
            const std::size_t from = (n + size * (delay / size + 1) - delay) % size;
            wet[n] = dry[from] + static_cast<float>(echo.feedback) * wet[from];
        }
    }
    for (std::size_t n = 0; n < size; ++n) mix[n] = dry[n] + static_cast<float>(echo.mix) * wet[n];
}

} // namespace

namespace {
// Shared by frameCount() and render() so that both agree on the length. A duration given in the
// recipe is final and gets no echo tail.
double clipSeconds(const ClipRecipe& recipe) {
    double seconds = recipe.duration;
    if (seconds <= 0.0)
        for (const Part& p : recipe.parts) seconds = std::max(seconds, p.start + p.length);
    if (recipe.duration <= 0.0 && recipe.echo.active()) {
        // Let the repeats ring out rather than stop with the last part.
        for (double level = recipe.echo.mix; level > 0.01 && seconds < 60.0; level *= recipe.echo.feedback)
            seconds += recipe.echo.delay;
    }
    return seconds;
}
} // namespace

// ClipLibrary gives this count to a clip before rendering and uses it to check cached files, so it
// must match the number of samples render() makes.
std::size_t ClipSynth::frameCount(const ClipRecipe& recipe) const {
    return static_cast<std::size_t>(std::ceil(clipSeconds(recipe) * sampleRate_));
}

SynthResult<AudioClip> ClipSynth::render(const ClipRecipe& recipe, const std::string& fileName) const {
    SynthResult<AudioClip> result;
    const double sr = sampleRate_;
    const double seconds = clipSeconds(recipe);
    const std::size_t frames = frameCount(recipe);
    std::vector<float> mix(frames, 0.0f);

    for (std::size_t i = 0; i < recipe.parts.size() && frames > 0; ++i) {
        const Part& part = recipe.parts[i];
        PartContext ctx;
        ctx.sampleRate = sr;
        ctx.loopSeconds = seconds;
        // Only steady sources make a cycle; a phrase or a voice has its own shape, and its tail
        // wraps round like any part that rings on.
        const bool steady =
            std::holds_alternative<ToneParams>(part.kind) || std::holds_alternative<NoiseParams>(part.kind);
        // The part must cover the whole loop from its start; the small tolerances absorb rounding
        // in the recipe's times.
        ctx.circular = recipe.loop && steady && part.start <= 1e-9 && part.length >= seconds - 1e-6;
        // Mixing in the part's index gives two noise parts different sequences. The unsigned
        // arithmetic may wrap, which is well defined.
        ctx.seed = recipe.seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u + 1u;
        const std::size_t partFrames =
            ctx.circular ? frames : static_cast<std::size_t>(std::ceil(part.length * sr));
        const std::vector<float> buf = renderPart(part, partFrames, ctx);
        const auto first = static_cast<std::size_t>(std::llround(part.start * sr));
        for (std::size_t n = 0; n < buf.size(); ++n) {
            const std::size_t at = first + n;
            // In a 44100-frame loop, a part of 200 samples starting at 44000 puts its last 100 at
            // frames 0 to 99. The loop condition above rules out zero frames, which would break
            // this remainder.
            if (recipe.loop)
                mix[at % frames] += buf[n];
            else if (at < frames)
                mix[at] += buf[n];
        }
    }

    // Before the fade, so that repeats still sounding at the end are faded too.
    applyEcho(mix, recipe.echo, recipe.loop, sr);

    // A part cut short by "duration" would end on a click; a few milliseconds of fade hide it.
    if (!recipe.loop) {
        // At 44100 Hz this is 132 samples, counted back from the end, where the last one is
        // multiplied by 0.
        const std::size_t fade = std::min<std::size_t>(frames, static_cast<std::size_t>(0.003 * sr));
        for (std::size_t n = 0; n < fade; ++n)
            mix[frames - 1 - n] *= static_cast<float>(n) / static_cast<float>(fade);
    }

    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    // Also catches a clip with no frames or no parts, and keeps the division below away from a
    // peak near zero.
    if (!(peak > 1e-6f)) {
        result.error = DataError{fileName, "/parts", "the recipe renders to silence"};
        return result;
    }
    // Works both ways: a mix peaking at 1.8 is halved to reach 0.9, and a quiet one is raised.
    const float scale = static_cast<float>(recipe.peak) / peak;
    for (float& s : mix) s *= scale;
    result.value = AudioClip(recipe.name, std::move(mix), sampleRate_, recipe.loop);
    return result;
}

SynthResult<AudioClip> ClipSynth::fromJson(std::string_view text, const std::string& fileName,
                                           const std::string& clipName) const {
    // Without a given name the clip takes the file's name minus folder and extension.
    const std::string name = clipName.empty() ? std::filesystem::path(fileName).stem().string() : clipName;
    try {
        SynthResult<ClipRecipe> recipe = RecipeParser::parse(text, fileName, name);
        if (!recipe) return {std::nullopt, recipe.error};
        return render(*recipe.value, fileName);
    } catch (const std::exception& e) {
        // Nothing above should throw past the parser; if memory runs out, a sound is not worth
        // the game.
        return {std::nullopt, DataError{fileName, "/", std::string("could not synthesize: ") + e.what()}};
    }
}

// A file that cannot be read, or is refused by the size limit, gives an error for the whole file
// and is not parsed.
SynthResult<AudioClip> ClipSynth::fromFile(const std::filesystem::path& file) const {
    std::string text;
    if (const FileReadResult r = readWholeFile(file, kMaxDataFileBytes, text); !r.ok())
        return {std::nullopt, DataError{file.string(), "/", r.problem}};
    return fromJson(text, file.string(), file.stem().string());
}

} // namespace tr
