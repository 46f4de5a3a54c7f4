// AudioOutput against OpenAL Soft's loopback device: real mixing, no sound card needed.

#include "platform/audio/AudioOutput.h"

#include "platform/audio/SignalMeasures.h"

#include <gtest/gtest.h>

#include "support/LogWarnings.h"

#include <cmath>
#include <numbers>

namespace tr {
namespace {

// Plays generated sine tones through AudioOutput and measures the rendered samples for loudness,
// frequency and silence. Sounds advance only as samples are rendered, so a render() call is also a
// wait of that length and the tests need no real time. The shared fixture opens a mono output with
// a small voice pool, and a stereo variant replaces only its options. Later tests use clips whose
// samples are made on demand, and the last one covers an output that failed to open.
constexpr int rate = 44100;

// The default amplitude of 0.5 leaves room for two tones at once: their peaks add up to at most
// 1.0. The length is cut down to whole samples, and the name keeps only the whole hertz.
AudioClip sine(double hz, double seconds, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude *
               static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip("sine" + std::to_string(static_cast<int>(hz)), std::move(s), rate);
}

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running on a closed output. The first
        // logged warning, if there is one, is shown as the reason.
        ASSERT_TRUE(out.open(AudioOutput::Mode::Loopback, options()))
            << (warnings.empty() ? "" : warnings[0]);
    }
    // Virtual so that a derived fixture can open another layout; SetUp() runs after construction,
    // so the override is the one called.
    virtual AudioOutputOptions options() const {
        AudioOutputOptions o;
        o.loopbackChannels = 1;
        // A small pool lets the tests fill every voice with a few calls.
        o.voices = 4;
        return o;
    }
    std::vector<float> render(double seconds) { return out.renderLoopback(static_cast<int>(seconds * rate)); }

    // Declared before the reference to its lines and before the output: members are built in this
    // order and destroyed in reverse, so the log still exists while the output is torn down.
    test::LogWarnings log;
    std::vector<std::string>& warnings = log.lines;
    AudioOutput out;
    // At 44100 samples a second, 441 Hz is exactly 100 samples a period.
    const AudioClip tone = sine(441.0, 1.0);
    const AudioClip otherTone = sine(623.0, 1.0);
};

TEST_F(LoopbackTest, PlayedClipComesOutAtItsLevel) {
    EXPECT_LT(test::rms(render(0.05)), 1e-6) << "nothing playing must render silence";
    const VoiceId v = out.play(tone, 1.0f);
    ASSERT_TRUE(v.valid());
    EXPECT_TRUE(out.playing(v));
    const auto s = render(0.2);
    // A 0.5 sine has RMS 0.354; mono output passes it through unattenuated.
    EXPECT_NEAR(test::rms(s, 441), 0.354, 0.03);
    EXPECT_NEAR(test::zeroCrossingHz(s, rate, 441), 441.0, 2.0);
}

TEST_F(LoopbackTest, OverlappingOneShotsMix) {
    out.play(tone);
    const double one = test::rms(render(0.2), 441);
    out.stopAll();
    // Lets the stopped tone die away, so that it does not add to the second measurement.
    render(0.01);
    out.play(tone);
    out.play(otherTone);
    const double two = test::rms(render(0.2), 441);
    // Two unrelated tones of equal level add in power: about sqrt(2) louder, far from "one wins".
    EXPECT_GT(two, one * 1.3);
    // Two equal tones in step would be twice as loud, so the upper bound also rules out the same
    // tone mixed in twice.
    EXPECT_LT(two, one * 1.6);
}

TEST_F(LoopbackTest, BusyPoolGivesUpItsOldestOneShot) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < out.voiceCount(); ++i) voices.push_back(out.play(tone));
    // One play more than there are voices, so a voice has to be taken from the oldest sound.
    const VoiceId newest = out.play(otherTone);
    ASSERT_TRUE(newest.valid());
    EXPECT_FALSE(out.playing(voices.front()));
    for (std::size_t i = 1; i < voices.size(); ++i) EXPECT_TRUE(out.playing(voices[i]));
    // The old handle now names a voice that is someone else's: it must not stop the newcomer.
    out.stop(voices.front());
    EXPECT_TRUE(out.playing(newest));
}

TEST_F(LoopbackTest, LoopsAreNeverStolenAndOneShotsEnd) {
    const AudioClip blip = sine(441.0, 0.05);
    std::vector<VoiceId> loops;
    for (int i = 0; i < out.voiceCount(); ++i) loops.push_back(out.play(tone, 0.2f, 1.0f, true));
    // With no one-shot to give up, play() returns an invalid handle and leaves the loops alone.
    EXPECT_FALSE(out.play(blip).valid()) << "every voice holds a loop";
    out.stop(loops.back());
    const VoiceId shot = out.play(blip);
    ASSERT_TRUE(shot.valid());
    render(1.5); // past the end of the one-second loop clip
    EXPECT_FALSE(out.playing(shot));
    EXPECT_TRUE(out.playing(loops.front()));
}

TEST_F(LoopbackTest, PitchTwoHalvesThePeriod) {
    struct Case {
        const char* how;
        bool setAfterStart;
    };
    // The pitch can arrive with play() or later through setPitch(); both ways must end at 2 * 441
    // = 882 Hz.
    for (const Case c : {Case{"played at pitch 2", false}, Case{"raised to 2 while playing", true}}) {
        SCOPED_TRACE(c.how);
        const VoiceId v = out.play(tone, 1.0f, c.setAfterStart ? 1.0f : 2.0f);
        if (c.setAfterStart) {
            const auto before = render(0.1);
            EXPECT_NEAR(test::zeroCrossingHz(before, rate, 441), 441.0, 2.0);
            out.setPitch(v, 2.0f);
        }
        const auto s = render(0.2);
        EXPECT_NEAR(test::zeroCrossingHz(s, rate, 441), 882.0, 4.0);
        out.stop(v);
    }
}

TEST_F(LoopbackTest, SilencedVoicesRenderNothing) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*silence)(AudioOutput&, VoiceId);
    };
    const Case cases[] = {
        {"stopped", [](AudioOutput& o, VoiceId v) { o.stop(v); }},
        {"volume 0", [](AudioOutput& o, VoiceId v) { o.setVolume(v, 0.0f); }},
        {"listener paused", [](AudioOutput& o, VoiceId) { o.setListenerPaused(true); }},
        {"master volume 0", [](AudioOutput& o, VoiceId) { o.setMasterVolume(0.0f); }},
        {"pitch 0", [](AudioOutput& o, VoiceId v) { o.setPitch(v, 0.0f); }},
        {"volume raised while at pitch 0",
         [](AudioOutput& o, VoiceId v) {
             o.setPitch(v, 0.0f);
             // Raising the volume must not bring back a voice that is silent because of its pitch.
             o.setVolume(v, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const VoiceId v = out.play(tone, 1.0f, 1.0f, true);
        // The voice must be heard first, or the silence afterwards would prove nothing.
        ASSERT_GT(test::rms(render(0.05)), 0.1);
        c.silence(out, v);
        render(0.02); // OpenAL ramps gain changes over a few milliseconds
        EXPECT_LT(test::peak(render(0.1)), 1e-4f);
        // The pause and the master volume belong to the whole output, not to the voice, so they
        // have to be put back or the next case would start silent.
        out.setListenerPaused(false);
        out.setMasterVolume(1.0f);
        out.stopAll();
    }
}

TEST_F(LoopbackTest, PitchBackFromZeroSoundsAtTheVolumeAskedFor) {
    // The volume given at the start has to be kept while pitch 0 mutes the voice, since setPitch()
    // below does not pass it again.
    const VoiceId v = out.play(tone, 0.5f, 0.0f, true);
    ASSERT_TRUE(v.valid());
    EXPECT_LT(test::peak(render(0.1)), 1e-4f) << "started at pitch 0";
    out.setPitch(v, 1.0f);
    render(0.02);
    // Half volume of a 0.5 sine: RMS 0.177.
    EXPECT_NEAR(test::rms(render(0.2), 441), 0.177, 0.02);
}

TEST_F(LoopbackTest, PauseResumesWhereItStopped) {
    const AudioClip half = sine(441.0, 0.5);
    const VoiceId v = out.play(half);
    render(0.3);
    out.setListenerPaused(true);
    const VoiceId waiting = out.play(otherTone);
    // A full second is longer than the clip, so a sound that ran on silently during the pause
    // would have ended by now.
    EXPECT_LT(test::peak(render(1.0)), 1e-4f);
    EXPECT_TRUE(out.playing(v)) << "a paused sound is still alive";
    EXPECT_TRUE(out.playing(waiting));
    // Otherwise this tone would sound after the unpause and hide where the first clip ends.
    out.stop(waiting);
    out.setListenerPaused(false);

    // 0.2 s of the clip were left when the pause came: that much sound, then silence. A restart
    // would give 0.5 s, a dropped sound none.
    const auto s = render(0.6);
    // Ends up as the index of the last sample above the threshold. With 0.2 s left that is near
    // 0.2 * 44100 = 8820.
    std::size_t lastLoud = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.05f) lastLoud = i;
    EXPECT_NEAR(static_cast<double>(lastLoud) / rate, 0.2, 0.01);
    EXPECT_FALSE(out.playing(v));
}

TEST_F(LoopbackTest, SoundsStartedWhilePausedWaitForTheUnpause) {
    out.setListenerPaused(true);
    const VoiceId v = out.play(tone);
    EXPECT_LT(test::peak(render(0.1)), 1e-4f);
    out.setListenerPaused(false);
    EXPECT_NEAR(test::rms(render(0.1), 441), 0.354, 0.03);
    EXPECT_TRUE(out.playing(v));
}

// A promised clip whose maker counts its calls: the samples of `tone`, made on demand.
AudioClip promised(const AudioClip& from, int& made) {
    // The frame count is given up front, so the length is known before any samples exist. The
    // maker holds references, so the source clip and the counter must outlive every call to it.
    return AudioClip("promised", from.frameCount(), rate, false, [&from, &made] {
        ++made;
        return from.samples();
    });
}

TEST_F(LoopbackTest, DeferredClipsWaitForMakeWaitingThenPlayFromTheStart) {
    out.setDeferMaking(true);
    int made = 0;
    const AudioClip later = promised(tone, made);
    const VoiceId v = out.play(later);
    // A second voice waits for the same clip and is stopped before the making, to show that one
    // making serves both and does not revive a stopped voice.
    const VoiceId again = out.play(later, 0.5f);
    ASSERT_TRUE(v.valid());
    EXPECT_EQ(made, 0) << "play() must not make the clip while making is deferred";
    EXPECT_TRUE(out.playing(v)) << "a waiting voice counts as playing, or a caller would start it again";
    EXPECT_LT(test::peak(render(0.05)), 1e-6f);
    out.stop(again);

    EXPECT_TRUE(out.makeWaiting());
    EXPECT_EQ(made, 1);
    // Only the voice still waiting sounds, at full level: the stopped one stays stopped.
    EXPECT_NEAR(test::rms(render(0.2), 441), 0.354, 0.03);
    EXPECT_FALSE(out.makeWaiting()) << "nothing is left waiting";
    // Made once, a clip plays at once from then on.
    out.stop(v);
    // Deferring is still switched on here; it holds back only clips whose samples have not been
    // made yet.
    const VoiceId now = out.play(later);
    EXPECT_NEAR(test::rms(render(0.1), 441), 0.354, 0.03);
    EXPECT_TRUE(out.playing(now));
    EXPECT_EQ(made, 1);
}

TEST_F(LoopbackTest, DeferredClipMadeDuringThePauseWaitsForTheUnpause) {
    out.setDeferMaking(true);
    int made = 0;
    const AudioClip later = promised(tone, made);
    const VoiceId v = out.play(later);
    out.setListenerPaused(true);
    // Making the clip must not start its voice by itself while the listener is paused.
    out.makeWaiting();
    EXPECT_LT(test::peak(render(0.1)), 1e-4f);
    EXPECT_TRUE(out.playing(v));
    out.setListenerPaused(false);
    EXPECT_NEAR(test::rms(render(0.1), 441), 0.354, 0.03);
}

TEST_F(LoopbackTest, DeferredClipThatComesOutSilentFreesItsVoice) {
    out.setDeferMaking(true);
    // Promises 4410 frames, but its maker returns none.
    const AudioClip broken("broken", 4410, rate, false, [] { return std::vector<float>{}; });
    const VoiceId v = out.play(broken);
    EXPECT_TRUE(out.playing(v));
    out.makeWaiting();
    // A voice left waiting for samples that never come would count as playing and keep its place
    // in the pool.
    EXPECT_FALSE(out.playing(v));
}

TEST_F(LoopbackTest, OutputsOpenSideBySideKeepTheirOwnSounds) {
    AudioOutput other;
    AudioOutputOptions o;
    o.loopbackChannels = 1;
    ASSERT_TRUE(other.open(AudioOutput::Mode::Loopback, o));
    // Played on the second output only, so any sound in the fixture's own output would be a leak
    // between the two.
    other.play(tone);
    EXPECT_LT(test::peak(render(0.1)), 1e-6f);
    EXPECT_GT(test::rms(other.renderLoopback(4410)), 0.1);
}

class StereoLoopbackTest : public LoopbackTest {
    // The default options give two channels, which the test below asserts before it splits them.
    AudioOutputOptions options() const override { return {}; }
};

TEST_F(StereoLoopbackTest, PanLeansTowardsItsSide) {
    ASSERT_EQ(out.channels(), 2);
    for (float pan : {-1.0f, 1.0f}) {
        SCOPED_TRACE(pan);
        const VoiceId v = out.play(tone);
        out.setPan(v, pan);
        const auto s = render(0.2);
        const double left = test::rms(test::channel(s, 2, 0), 441);
        const double right = test::rms(test::channel(s, 2, 1), 441);
        // Names the sides by the pan, so one comparison serves both directions: at -1 the left
        // channel is the near one.
        const double near = pan < 0 ? left : right;
        const double far = pan < 0 ? right : left;
        EXPECT_GT(near, far * 3.0);
        out.stop(v);
        // Lets the stopped tone fade out before the other side is measured.
        render(0.02);
    }
}

TEST(AudioOutputWithoutDevice, WarnsOnceAndStaysSilent) {
    test::LogWarnings log;
    const std::vector<std::string>& warnings = log.lines;
    AudioOutput out;
    AudioOutputOptions o;
    o.deviceName = "no such sound card";
    EXPECT_FALSE(out.open(AudioOutput::Mode::Device, o));
    // The second failed open must not log again; the count at the end covers both attempts and the
    // calls between.
    EXPECT_FALSE(out.open(AudioOutput::Mode::Device, o));
    EXPECT_FALSE(out.isOpen());

    const AudioClip clip = sine(441.0, 0.1);
    // With no device the handle is invalid, and the calls below must accept it without effect and
    // without a warning.
    const VoiceId v = out.play(clip, 1.0f, 1.0f, true);
    EXPECT_FALSE(v.valid());
    out.setPitch(v, 2.0f);
    out.setListenerPaused(true);
    out.stop(v);
    EXPECT_FALSE(out.playing(v));
    EXPECT_FALSE(out.preload(clip));
    EXPECT_TRUE(out.renderLoopback(64).empty());

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no such sound card"), std::string::npos) << warnings[0];
}

} // namespace
} // namespace tr
