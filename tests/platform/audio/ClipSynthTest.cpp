// Recipes to samples: what each recipe field promises, measured on the rendered clip.

#include "platform/audio/ClipSynth.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecipeParser.h"

#include "platform/audio/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

namespace tr {
namespace {

// Renders small JSON recipes and measures the samples: frequency from zero crossings, level from
// rms, spectrum from band energy and voice pitch from autocorrelation. synth() turns a recipe into
// a clip and at() turns seconds into a sample index, so the measured windows can be written in the
// recipe's own times. The error tests call ClipSynth directly and check the file, place and
// message of each failure. The library tests at the end write recipe files to a temporary folder
// and compare loading them at once with reading each on first lookup. Clips must be rendered at
// this rate for the windows and frequencies to hold.
constexpr double kRate = 44100.0;

AudioClip synth(const std::string& json) {
    // A recipe that fails marks the test as failed and gives an empty clip, so the missing value
    // is not dereferenced and the caller runs on.
    SynthResult<AudioClip> r = ClipSynth().fromJson(json, "test.json");
    EXPECT_TRUE(r.ok()) << r.error.text();
    return r ? *r.value : AudioClip();
}

// Rounds down: 0.005 s is 220.5 samples and gives 220.
std::size_t at(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

TEST(RecipeErrors, NameTheFileAndThePlace) {
    struct Case {
        const char* json;
        // How the reported place must begin: a path into the JSON, or a line and column when the
        // text does not parse at all.
        const char* path;
        const char* says;
    };
    // Path indexes count from 0, so /parts/0/freq/1/1 is the value of the second [time, value]
    // point of the first part's curve. Each recipe has a single fault, so the place expected is
    // not in doubt.
    const Case cases[] = {
        {R"({"parts": [{"type": "tone", "length": 0.1, "freq": 440}], "volume": 1})", "/volume",
         "unknown field"},
        {R"({"parts": [{"type": "tone", "length": 0.1, "freq": 440, "env": {"atack": 0.1}}]})",
         "/parts/0/env/atack", "unknown field"},
        {R"({"parts": [{"type": "tone", "length": 0.1, "freq": "high"}]})", "/parts/0/freq",
         "expected a number"},
        {R"({"parts": [{"type": "noise", "length": "long"}]})", "/parts/0/length", "expected a number"},
        {R"({"parts": [{"type": "tone", "freq": 440}]})", "/parts/0/length", "missing"},
        {R"({"parts": [{"type": "noise", "length": 0.1}, {"length": 0.1}]})", "/parts/1/type", "missing"},
        {R"({"parts": [{"type": "tone", "length": 0.1}]})", "/parts/0/freq", "missing"},
        {R"({"parts": [{"type": "bell", "length": 0.1}]})", "/parts/0/type", "unknown part type"},
        {R"({"parts": [{"type": "tone", "length": 0.1, "freq": 440, "wave": "sqare"}]})", "/parts/0/wave",
         "unknown value"},
        {R"({"parts": [{"type": "tone", "length": 0.1, "freq": [[0, 440], [0.1, "x"]]}]})",
         "/parts/0/freq/1/1", "expected a number"},
        {R"({"parts": [{"type": "tone", "length": 0.1, "freq": [[0.1, 440], [0, 220]]}]})",
         "/parts/0/freq/1/0", "backwards"},
        {R"({"parts": [{"type": "tone", "length": 0.1, "freq": -5}]})", "/parts/0/freq", "must be within"},
        {R"({"parts": [{"type": "voice", "length": 0.1, "pitch": 120, "vowel": [[0, "a"], [0.1, "y"]]}]})",
         "/parts/0/vowel/1/1", "vowel name"},
        {R"({"parts": [{"type": "notes", "bpm": 120, "notes": [[0, 1, "C4"], [1, 1, ["E4", "H4"]]]}]})",
         "/parts/0/notes/1/2/1", "note name"},
        {R"({"parts": [{"type": "notes", "bpm": 120, "length": 2, "notes": [[0, 1, "C4"]]}]})",
         "/parts/0/length", "unknown field"},
        {R"({"parts": [{"type": "tone", "length": 0.1, "freq": 440, "filter": {"freq": 500}}]})",
         "/parts/0/filter/type", "missing"},
        {R"({"loop": true, "parts": [{"type": "tone", "length": 1, "freq": 440}]})", "/duration", "loop"},
        {R"({"loop": "yes", "duration": 1, "parts": [{"type": "tone", "length": 1, "freq": 440}]})", "/loop",
         "true or false"},
        {R"({"parts": []})", "/parts", "non-empty"},
        {R"([1, 2])", "/", "expected an object"},
        {R"({"parts": [{"type": "tone", "length": 0.1, "freq": 440, "gain": 0}]})", "/parts", "silence"},
        {"{\n  \"parts\": [\n    {\"type\": \"tone\",, }\n  ]\n}", "line 3, column", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The recipe is passed as text and the name is only a label for the error, so no such file
        // has to exist.
        SynthResult<AudioClip> r = ClipSynth().fromJson(c.json, "sounds/bad.json");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.file, "sounds/bad.json");
        EXPECT_EQ(r.error.place.rfind(c.path, 0), 0u) << r.error.place;
        EXPECT_NE(r.error.message.find(c.says), std::string::npos) << r.error.message;
        EXPECT_NE(r.error.text().find("sounds/bad.json: " + r.error.place + ": "), std::string::npos);
    }
}

TEST(RecipeErrors, UnreadableFileIsNamed) {
    SynthResult<AudioClip> r = ClipSynth().fromFile("no/such/recipe.json");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.text().find("recipe.json"), std::string::npos);
}

TEST(RecipeParser, NoteNames) {
    struct Case {
        const char* name;
        double hz;
    };
    // Equal temperament around A4 = 440 Hz: C4 lies nine semitones below, and 440 * 2^(-9/12) is
    // 261.626. The tolerance is relative, about 0.026 Hz at C4, far finer than the 6% between
    // neighbouring semitones.
    for (const Case c : {Case{"A4", 440.0}, Case{"C4", 261.626}, Case{"F#3", 184.997}, Case{"Bb2", 116.541},
                         Case{"C-1", 8.176}, Case{"B9", 15804.3}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RecipeParser::noteFrequency(c.name).has_value());
        EXPECT_NEAR(*RecipeParser::noteFrequency(c.name), c.hz, c.hz * 1e-4);
    }
    // Among these are a letter past G, a lower-case letter, a missing octave, an octave of two
    // digits and an accidental that is neither # nor b.
    for (const char* bad : {"H2", "C", "c4", "C#", "C44", "Cx4", ""})
        EXPECT_FALSE(RecipeParser::noteFrequency(bad)) << bad;
}

TEST(ClipSynth, ToneFollowsItsFrequencyCurveAndLength) {
    const AudioClip c = synth(R"({"peak": 0.5, "parts": [
        {"type": "tone", "length": 1.0, "freq": [[0, 200], [0.3, 200], [0.7, 800], [1.0, 800]]}]})");
    EXPECT_NEAR(c.duration(), 1.0, 1.0 / kRate);
    EXPECT_NEAR(c.peak(), 0.5f, 1e-4f);
    const auto& s = c.samples();
    // The window stays inside the flat stretch from 0 to 0.3 s. Reaching into the sweep would
    // raise the average that the crossings give.
    EXPECT_NEAR(test::zeroCrossingHz(s, kRate, at(0.05), at(0.25)), 200.0, 1.0);
    // Halfway through a geometric sweep from 200 to 800 is 400, not the 500 a linear one gives.
    EXPECT_NEAR(test::zeroCrossingHz(s, kRate, at(0.48), at(0.52)), 400.0, 15.0);
    EXPECT_NEAR(test::zeroCrossingHz(s, kRate, at(0.75), at(0.95)), 800.0, 2.0);
}

TEST(ClipSynth, PartsLayerAtTheirStartTimes) {
    const AudioClip c = synth(R"({"parts": [
        {"type": "tone", "length": 0.2, "freq": 300, "env": {"attack": 0.001, "release": 0.001}},
        {"type": "tone", "start": 0.5, "length": 0.2, "freq": 300, "env": {"attack": 0.001, "release": 0.001}}]})");
    const auto& s = c.samples();
    // With no duration in the recipe the clip ends with its last part: 0.5 + 0.2 = 0.7 s.
    EXPECT_NEAR(c.duration(), 0.7, 1.0 / kRate);
    EXPECT_GT(test::rms(s, at(0.01), at(0.19)), 0.3);
    // The windows keep 10 ms away from the edges of the parts, so attack and release do not blur
    // the levels. The gap itself has to be silent.
    EXPECT_LT(test::rms(s, at(0.21), at(0.49)), 1e-6);
    EXPECT_GT(test::rms(s, at(0.51), at(0.69)), 0.3);
}

TEST(ClipSynth, NotesPlayOnTheirBeats) {
    // 120 bpm: A4 on beat 0, E5 from beat 2 (1 s in).
    const AudioClip c = synth(R"({"parts": [{"type": "notes", "wave": "sine", "bpm": 120,
        "env": {"attack": 0.005, "release": 0.05}, "notes": [[0, 1, "A4"], [2, 1, "E5"]]}]})");
    const auto& s = c.samples();
    // A beat at 120 bpm is 0.5 s, so E5 runs from 1.0 to 1.5 s and its 0.05 s release is added
    // after the note: 1.55 s in all.
    EXPECT_NEAR(c.duration(), 1.55, 0.001);
    EXPECT_NEAR(test::zeroCrossingHz(s, kRate, at(0.05), at(0.45)), 440.0, 1.0);
    // A4 has released by 0.55 s and E5 starts at 1.0 s, so this window holds neither.
    EXPECT_LT(test::rms(s, at(0.6), at(0.95)), 1e-4);
    EXPECT_NEAR(test::zeroCrossingHz(s, kRate, at(1.05), at(1.45)), 659.26, 1.0);
}

TEST(ClipSynth, FilterTakesAwayTheBandItShouldAndGainIsThePartsPeak) {
    // Each call renders the noise again. Comparing two bands of one filter relies on the same
    // recipe giving the same samples.
    const auto band = [](const char* filter, double lo, double hi) {
        const AudioClip c =
            synth(std::string(R"({"parts": [{"type": "noise", "length": 0.3, "filter": )") + filter + "}]}");
        return test::bandEnergy(c.samples(), kRate, lo, hi, 50.0);
    };
    const char* low = R"({"type": "lowpass", "freq": 300})";
    const char* high = R"({"type": "highpass", "freq": 5000})";
    // Band energy is a sum over 50 Hz steps, 5 points for 50 to 250 Hz and 41 for 6000 to 8000 Hz.
    // Flat noise would favour the upper band about 8 times by width alone, so the factor of 30 can
    // only come from the filter.
    EXPECT_GT(band(low, 50, 250), 30.0 * band(low, 6000, 8000));
    EXPECT_GT(band(high, 6000, 8000), 30.0 * band(high, 50, 250));
}

TEST(ClipSynth, EchoRepeatsAfterItsDelay) {
    // The fixed duration of 0.5 s leaves room for two repeats, at 0.2 and 0.4 s.
    const AudioClip c =
        synth(R"({"duration": 0.5, "echo": {"delay": 0.2, "feedback": 0.5, "mix": 0.5}, "parts": [
        {"type": "tone", "length": 0.02, "freq": 1000, "env": {"attack": 0.001, "release": 0.005}}]})");
    const auto& s = c.samples();
    // The repeats are measured against the direct tone, so the clip's overall scaling cancels out.
    // The mix of 0.5 puts the first at half the level, and the feedback of 0.5 halves the second
    // again to 0.25.
    const double direct = test::rms(s, 0, at(0.02));
    EXPECT_LT(test::rms(s, at(0.05), at(0.19)), direct * 1e-3);
    EXPECT_NEAR(test::rms(s, at(0.2), at(0.22)) / direct, 0.5, 0.05);
    EXPECT_NEAR(test::rms(s, at(0.4), at(0.42)) / direct, 0.25, 0.03);
}

TEST(ClipSynth, SameRecipeSameSoundEveryRun) {
    const char* recipe = R"({"seed": 7, "parts": [{"type": "noise", "length": 0.1},
        {"type": "voice", "length": 0.2, "pitch": 150, "jitter": 0.03}]})";
    EXPECT_EQ(synth(recipe).samples(), synth(recipe).samples());
    std::string reseeded = recipe;
    // The seed is the first field and its 7 the first one in the text, so nothing else in the
    // recipe changes.
    reseeded.replace(reseeded.find("7"), 1, "8");
    EXPECT_NE(synth(recipe).samples(), synth(reseeded).samples());
}

TEST(ClipSynth, LoopingPartsJoinEndToStart) {
    // Neither the tone nor the tremolo fits a whole number of cycles into the second as written.
    const AudioClip c = synth(R"({"duration": 1.0, "loop": true, "parts": [
        {"type": "tone", "length": 1.0, "freq": 103.3, "vibrato": {"rate": 4.3, "depth": 1}},
        {"type": "noise", "length": 1.0, "color": "brown", "filter": {"type": "lowpass", "freq": 300},
         "tremolo": {"rate": 2.6, "depth": 0.5}}]})");
    ASSERT_TRUE(c.loopable());
    const auto& s = c.samples();
    // Fitting whole cycles into the loop may bend the rates but not the length.
    EXPECT_NEAR(c.duration(), 1.0, 1.0 / kRate);
    // Everything here moves smoothly, so the step across the seam must be no bigger than the
    // steps inside; a broken cycle jumps by far more.
    double largest = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i)
        largest = std::max(largest, std::fabs(static_cast<double>(s[i] - s[i - 1])));
    EXPECT_LE(std::fabs(static_cast<double>(s.front() - s.back())), largest);
    // The window is 220 samples, 110 on each side of the seam. About 319 windows are compared
    // inside the clip, so passing 0.01 takes at least 4 that are quieter than the seam.
    EXPECT_GT(test::seamLevelRank(s, at(0.005)), 0.01) << "the level dips where the loop wraps";
}

TEST(ClipSynth, LoopTailsCarryOnAtTheStart) {
    const AudioClip c = synth(R"({"duration": 1.0, "loop": true, "parts": [
        {"type": "tone", "start": 0.1, "length": 0.2, "freq": 300},
        {"type": "tone", "start": 0.8, "length": 0.4, "freq": 500}]})");
    // The second note covers 0.8 to 1.2 s, so its end lands on 0 to 0.2 s. The 300 Hz note joins
    // at 0.1 s, which leaves only the time before that for measuring the wrapped tail alone.
    const auto& s = c.samples();
    // The 500 Hz note runs 0.2 s past the end, as it would into the next lap.
    EXPECT_NEAR(test::zeroCrossingHz(s, kRate, at(0.01), at(0.09)), 500.0, 2.0);
    // The measure returns exactly 0 when it finds fewer than two upward crossings, so silence can
    // be tested with no tolerance.
    EXPECT_NEAR(test::zeroCrossingHz(s, kRate, at(0.31), at(0.79)), 0.0, 0.0) << "nothing between the notes";
}

TEST(FormantVoice, PitchFollowsTheContour) {
    // Jitter, shimmer and breath are off so that the frames repeat closely enough for a high
    // clarity.
    const AudioClip c = synth(R"({"parts": [{"type": "voice", "length": 1.0, "jitter": 0, "shimmer": 0,
        "breath": 0, "pitch": [[0, 120], [0.4, 120], [0.6, 240], [1.0, 240]], "vowel": "a"}]})");
    const auto& s = c.samples();
    // 4096 samples last about 93 ms, so this frame ends near 0.19 s and the next near 0.84 s, both
    // within the flat parts of the contour.
    const test::PitchEstimate low = test::framePitch(s, at(0.1), 4096, kRate);
    const test::PitchEstimate high = test::framePitch(s, at(0.75), 4096, kRate);
    EXPECT_NEAR(low.hz, 120.0, 3.0);
    EXPECT_NEAR(high.hz, 240.0, 6.0);
    EXPECT_GT(low.clarity, 0.8);
}

TEST(FormantVoice, VowelsShapeTheSpectrum) {
    // Same voice, two vowels: "a" has its first formant near 730 Hz and its second near 1100,
    // "i" its first near 270 and its second up at 2300.
    const auto vowel = [](const char* v) {
        return synth(std::string(R"({"parts": [{"type": "voice", "length": 0.4, "pitch": 110, "jitter": 0,
            "breath": 0, "vowel": ")") +
                     v + "\"}]}");
    };
    // Dividing two bands of the same clip cancels its loudness, so clips of different levels can
    // be compared.
    const auto ratio = [](const AudioClip& c, double lo1, double hi1, double lo2, double hi2) {
        return test::bandEnergy(c.samples(), kRate, lo1, hi1, 5.0) /
               test::bandEnergy(c.samples(), kRate, lo2, hi2, 5.0);
    };
    const AudioClip a = vowel("a");
    const AudioClip i = vowel("i");
    // Above 1 means that "i" puts a larger share of its energy near 2300 Hz than "a" does. The
    // next line asks the same of the band around 270 Hz.
    const double f2High = ratio(i, 2000, 2600, 900, 1300) / ratio(a, 2000, 2600, 900, 1300);
    const double f1Low = ratio(i, 200, 350, 600, 850) / ratio(a, 200, 350, 600, 850);
    EXPECT_GT(f2High, 10.0);
    EXPECT_GT(f1Low, 10.0);
}

TEST(ClipLibrary, LoadsGoodRecipesAndReportsBadOnes) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("trapride-sounds-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "beep.json") << R"({"parts": [{"type": "tone", "length": 0.1, "freq": 880}]})";
    std::ofstream(dir / "broken.json") << R"({"parts": [{"type": "tone", "length": 0.1, "frequency": 880}]})";
    // A file that is not .json is passed over without an error, as the count of one below shows.
    std::ofstream(dir / "notes.txt") << "not a recipe";

    ClipLibrary lib;
    const std::vector<DataError> errors = lib.loadDirectory(dir);
    // The folder can go before the lookups, because loading has already read the recipes and the
    // duration needs no file.
    std::filesystem::remove_all(dir);

    EXPECT_EQ(lib.names(), std::vector<std::string>{"beep"});
    ASSERT_NE(lib.find("beep"), nullptr);
    EXPECT_NEAR(lib.find("beep")->duration(), 0.1, 1e-3);
    EXPECT_EQ(lib.find("broken"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("broken.json"), std::string::npos);
    EXPECT_EQ(errors[0].place, "/parts/0/frequency");
}

TEST(ClipLibrary, AListedFolderReadsEachRecipeWhenItsClipIsFirstLookedUp) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("trapride-sounds-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "beep.json") << R"({"parts": [{"type": "tone", "length": 0.1, "freq": 880}]})";
    std::ofstream(dir / "boop.json") << R"({"parts": [{"type": "tone", "length": 0.2, "freq": 440}]})";
    std::ofstream(dir / "broken.json") << R"({"parts": [{"type": "tone", "length": 0.1, "frequency": 880}]})";

    ClipLibrary lib;
    // Even broken.json gives no error yet. It surfaces only when that recipe is read, here by
    // readAll().
    EXPECT_TRUE(lib.indexDirectory(dir).empty()) << "listing reads no recipe, so finds no fault";
    const AudioClip* beep = lib.find("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_NEAR(beep->duration(), 0.1, 1e-3);
    // A recipe changed after its clip was read stays as read; one not read yet is read as it is now.
    std::ofstream(dir / "beep.json") << R"({"parts": [{"type": "tone", "length": 0.5, "freq": 880}]})";
    std::ofstream(dir / "boop.json") << R"({"parts": [{"type": "tone", "length": 0.3, "freq": 440}]})";
    // The same pointer comes back, so a clip already handed out stays in use and is not read
    // again.
    EXPECT_EQ(lib.find("beep"), beep);
    EXPECT_NEAR(lib.find("beep")->duration(), 0.1, 1e-3);
    ASSERT_NE(lib.find("boop"), nullptr);
    // 0.3 s is the rewritten length. The 0.2 s written before listing would mean the recipe had
    // been read too early.
    EXPECT_NEAR(lib.find("boop")->duration(), 0.3, 1e-3);
    EXPECT_EQ(lib.find("missing"), nullptr);

    // Reads what no lookup has touched yet, so it has to run while the folder still exists.
    const std::vector<DataError> errors = lib.readAll();
    std::filesystem::remove_all(dir);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("broken.json"), std::string::npos);
    EXPECT_EQ(errors[0].place, "/parts/0/frequency");
    EXPECT_EQ(lib.find("broken"), nullptr);
    // The recipe that failed has no name in the list, while both clips looked up earlier keep
    // theirs.
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"beep", "boop"}));
    EXPECT_EQ(lib.find("beep"), beep) << "reading the rest moves no clip";
}

} // namespace
} // namespace tr
