#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tr {

// A handle to one playing sound. Stale handles are harmless: once the voice is stopped or reused
// for another sound, calls with the old handle do nothing.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0: no voice

    bool valid() const { return generation != 0; }
    explicit operator bool() const { return valid(); }
    bool operator==(const VoiceId&) const = default;
};

struct AudioOutputOptions {
    int sampleRate = AudioClip::defaultSampleRate; // loopback rendering rate
    int loopbackChannels = 2;                      // 1 or 2, interleaved in renderLoopback
    int voices = 32;                               // sounds that can play at once
    std::string deviceName;                        // empty: the system's default output
};

// The game's sound output on OpenAL Soft. Opens the sound card, or a loopback device that renders
// into memory (for tests, and for recording). Without a usable device open() fails, one warning
// goes to the game log, and every other call quietly does nothing: the game plays on, silent.
// Not thread-safe: call it from the game loop's thread.
class AudioOutput {
public:
    enum class Mode { Device, Loopback };

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool open(Mode mode, const AudioOutputOptions& options = {});
    void close();
    bool isOpen() const { return al_ != nullptr; }
    Mode mode() const { return mode_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int voiceCount() const { return static_cast<int>(slots_.size()); }

    // Starts a sound on a free voice; with none free, the oldest one-shot gives up its voice.
    // Volume is clamped to 0..1; pitch scales speed and frequency together (2 = an octave up).
    // An invalid id when closed, for an empty clip, or when every voice holds a loop.
    VoiceId play(const AudioClip& clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
    void stop(VoiceId voice);
    void stopAll();
    void setVolume(VoiceId voice, float volume);
    void setPitch(VoiceId voice, float pitch);
    // -1 hard left .. 1 hard right; on mono output it changes nothing.
    void setPan(VoiceId voice, float pan);
    // True until a one-shot ends or the voice is stopped; a sound held by the pause still counts.
    bool playing(VoiceId voice) const;

    // One switch for the whole game: paused is silence, and unpausing resumes every sound where it
    // stopped. Sounds started while paused wait for the unpause.
    void setListenerPaused(bool paused);
    bool listenerPaused() const { return paused_; }
    void setMasterVolume(float volume);

    // Uploads now rather than on first play, to keep a hitch out of the first explosion.
    bool preload(const AudioClip& clip);

    // With this on, a clip whose samples are not made yet does not make them inside play(): its
    // voice waits (and counts as playing) until makeWaiting(), which the window calls after the
    // frame is shown. Synthesizing the music on a cold cache takes longer than a frame, and the
    // first picture should not wait for a sound. Off by default: play() makes the clip at once.
    void setDeferMaking(bool on) { deferMaking_ = on; }
    // Makes the clips that waiting voices need and starts those voices (held, while paused);
    // a clip that comes out silent frees its voice. True when any voice was waiting.
    bool makeWaiting();
    // Frees the clip's buffer, stopping any voice playing it. Call before destroying a clip that
    // might be played again under a new identity (clips are keyed by id, not address).
    void unload(const AudioClip& clip);

    // Mixes the next frames of a loopback device: frames * channels() floats, interleaved.
    // Empty unless open in loopback mode.
    std::vector<float> renderLoopback(int frames);

private:
    struct Slot {
        unsigned source = 0;
        std::uint32_t generation = 0;
        std::uint64_t started = 0;
        unsigned buffer = 0;
        bool looping = false;
        float gain = 1.0f;       // the volume asked for, kept while a stopped pitch mutes it
        bool stalled = false;    // pitch 0: a tape at rest is silent, not merely very low
        bool held = false;       // started while paused, waiting for the unpause
        bool pausedByUs = false; // playing when the pause came
        // Set while the voice waits for its clip's samples; a copy shares the clip's rendering.
        std::optional<AudioClip> waitingFor;
    };

    bool fail(const std::string& why);
    // The one warning for a failed open, and any later OpenAL failure (once).
    static void warn(const std::string& message);
    void bind() const;
    Slot* find(VoiceId voice);
    const Slot* find(VoiceId voice) const;
    bool sourceActive(const Slot& slot) const;
    unsigned bufferFor(const AudioClip& clip);
    int acquireSlot();
    void release(Slot& slot);
    bool checkAl(const char* what);

    // The OpenAL device and context, kept out of this header so <AL/*.h> stays out of every
    // file that plays a sound. Null while closed.
    struct Device;
    std::unique_ptr<Device> al_;
    Mode mode_ = Mode::Device;
    int channels_ = 0;
    int sampleRate_ = 0;
    bool floatBuffers_ = false;
    bool paused_ = false;
    bool deferMaking_ = false;
    bool warnedOpen_ = false;
    bool warnedRuntime_ = false;
    std::uint64_t playCount_ = 0;
    std::vector<Slot> slots_;
    std::unordered_map<std::uint64_t, unsigned> buffers_; // clip id -> AL buffer
};

} // namespace tr
