#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tr {

// A finished sound: mono float PCM in [-1, 1]. Immutable once built, so the output can key its
// uploaded buffer on id() and copies of a clip share one buffer.
//
// A clip may also be promised: its length is known at once but its samples are made the first
// time someone asks for them (a headless run never does). Copies share the one rendering.
class AudioClip {
public:
    static constexpr int defaultSampleRate = 44100;
    /// Makes the samples of a promised clip; an empty result leaves the clip silent.
    using Maker = std::function<std::vector<float>()>;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = defaultSampleRate,
              bool loopable = false);
    AudioClip(std::string name, std::size_t frames, int sampleRate, bool loopable, Maker maker);

    const std::string& name() const { return name_; }
    /// Renders a promised clip on the first call.
    const std::vector<float>& samples() const;
    /// False for a promised clip whose samples nobody asked for yet.
    bool ready() const { return !pending_ || !pending_->maker; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frameCount() const { return frames_; }
    double duration() const;
    // The recipe meant it to repeat seamlessly (music, engine hum); playback still chooses.
    bool loopable() const { return loopable_; }
    // Zero for an empty clip; otherwise unique per constructed clip within the process.
    std::uint64_t id() const { return id_; }
    bool empty() const { return frames_ == 0; }

    float peak() const;
    float rms() const;

private:
    struct Pending {
        Maker maker;
        std::vector<float> samples;
    };
    std::string name_;
    std::vector<float> samples_;
    std::shared_ptr<Pending> pending_;
    std::size_t frames_ = 0;
    int sampleRate_ = defaultSampleRate;
    bool loopable_ = false;
    std::uint64_t id_ = 0;
};

} // namespace tr
