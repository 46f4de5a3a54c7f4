// The shipped recipes, checked without listening: they all load, none is silent or clipped, each
// is a sensible length for what it is, loops join up, and the cries are voices, not beeps.

#include "platform/audio/ClipLibrary.h"

#include "platform/audio/SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tr {
namespace {

struct Expectation {
    std::vector<std::string> names;
    double minSeconds;
    double maxSeconds;
    bool loop;
};

const std::vector<Expectation>& expectations() {
    static const std::vector<Expectation> all = {
        {{"hitBlue",
          "hitBoom",
          "button",
          "jump",
          "squish",
          "newRecord",
          "touch",
          "newScene",
          "purchase",
          "NotEnoughCoin",
          "collect",
          "click",
          "Buy",
          "lose",
          "tach",
          "broken",
          "coin",
          "PingPing",
          "Victory",
          "Arrow_Fly",
          "Arrow_Hit_Player",
          "Arrow_Hit_Ground",
          "ButtonDoubleClick",
          "cut",
          "explosion",
          "blood_splat"},
         0.02,
         3.0,
         false},
        {{"music_loop"}, 4.0, 30.0, true},
        {{"scooter_hum", "rolling", "rocket"}, 0.5, 10.0, true},
        {{"cry_man_1", "cry_man_2", "cry_man_3", "cry_dad_1", "cry_dad_2", "cry_dad_3", "cry_son_1",
          "cry_son_2", "cry_son_3", "cry_zombie_1", "cry_zombie_2", "cry_zombie_3", "cry_wheelchair_1",
          "cry_wheelchair_2", "cry_wheelchair_3"},
         0.3,
         2.5,
         false},
    };
    return all;
}

// Synthesized once for the whole suite: every clip the game can play.
class SoundAssets : public ::testing::Test {
protected:
    struct Loaded {
        ClipLibrary library;
        std::vector<DataError> errors;
        Loaded() {
            errors = library.loadDirectory(std::string(TRAPRIDE_ASSETS_DIR) + "/sounds");
            for (DataError& e : library.prepareAll()) errors.push_back(std::move(e));
        }
    };
    static const Loaded& loaded() {
        static const Loaded once;
        return once;
    }
    const ClipLibrary* library = &loaded().library;
};

TEST_F(SoundAssets, EveryRecipeLoads) {
    for (const DataError& e : loaded().errors) ADD_FAILURE() << e.text();
    EXPECT_GE(library->size(), 44u);
}

TEST_F(SoundAssets, EveryGameSoundIsAudibleUnclippedAndSensiblyLong) {
    for (const Expectation& kind : expectations()) {
        for (const std::string& name : kind.names) {
            SCOPED_TRACE(name);
            const AudioClip* clip = library->find(name);
            ASSERT_NE(clip, nullptr) << "no recipe for " << name;
            EXPECT_EQ(clip->sampleRate(), 44100);
            EXPECT_GE(clip->duration(), kind.minSeconds);
            EXPECT_LE(clip->duration(), kind.maxSeconds);
            EXPECT_LE(clip->peak(), 1.0f);
            EXPECT_GT(clip->rms(), 0.02f);
            EXPECT_EQ(clip->loopable(), kind.loop);
            for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s));
            // A one-shot that stops mid-wave ends on a click.
            if (!kind.loop) {
                EXPECT_LT(std::fabs(clip->samples().back()), 0.02f);
            }
        }
    }
}

TEST_F(SoundAssets, LoopsJoinUp) {
    for (const std::string name : {"music_loop", "scooter_hum", "rolling", "rocket"}) {
        SCOPED_TRACE(name);
        const AudioClip* clip = library->find(name);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->samples();
        // No click: the step across the seam is an ordinary one for this clip.
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 999 / 1000]);
        // No pulse: the level does not dip where it wraps.
        EXPECT_GT(test::seamLevelRank(s, 220), 0.01);
    }
}

TEST_F(SoundAssets, CriesAreVoicesWithMovingPitch) {
    struct Rider {
        const char* name;
        double minVoiced; // a zombie's growl is rough by design, a yell mostly clean
    };
    for (const Rider rider : {Rider{"man", 0.8}, Rider{"dad", 0.8}, Rider{"son", 0.8}, Rider{"zombie", 0.4},
                              Rider{"wheelchair", 0.8}}) {
        for (int i = 1; i <= 3; ++i) {
            const std::string name = std::string("cry_") + rider.name + "_" + std::to_string(i);
            SCOPED_TRACE(name);
            const AudioClip* clip = library->find(name);
            ASSERT_NE(clip, nullptr);
            const auto& s = clip->samples();
            // Voiced: most loud frames are periodic at a speaking or screaming pitch.
            // Moving: the pitch travels a few semitones, as no beep or buzzer does.
            // Rich: real energy well above the pitch, where the formants make the vowel.
            const std::size_t frame = 2048;
            int loud = 0;
            std::vector<double> pitches;
            for (std::size_t from = 0; from + frame <= s.size(); from += frame / 2) {
                if (test::rms(s, from, from + frame) < 0.3 * clip->rms()) continue;
                ++loud;
                const test::PitchEstimate p = test::framePitch(s, from, frame, 44100.0);
                if (p.clarity >= 0.45) pitches.push_back(p.hz);
            }
            ASSERT_GT(loud, 3);
            EXPECT_GE(static_cast<double>(pitches.size()), rider.minVoiced * loud)
                << pitches.size() << " of " << loud << " frames voiced";
            if (pitches.size() < 3) continue;
            std::sort(pitches.begin(), pitches.end());
            const double low = pitches[pitches.size() / 10];
            const double high = pitches[pitches.size() - 1 - pitches.size() / 10];
            EXPECT_GT(12.0 * std::log2(high / low), 2.0) << low << " .. " << high << " Hz";
            const double above = test::bandEnergy(s, 44100.0, 1000.0, 4000.0, 25.0);
            const double below = test::bandEnergy(s, 44100.0, 50.0, 1000.0, 25.0);
            EXPECT_GT(above / below, 0.01) << "too dull to carry a vowel";
        }
    }
}

} // namespace
} // namespace tr
