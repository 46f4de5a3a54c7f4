#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tr {

// A finished sound: mono float PCM in [-1, 1]. Immutable once built, so the output can key its
// uploaded buffer on id() and copies of a clip share one buffer.
class AudioClip {
public:
    static constexpr int defaultSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = defaultSampleRate,
              bool loopable = false);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frameCount() const { return samples_.size(); }
    double duration() const;
    // The recipe meant it to repeat seamlessly (music, engine hum); playback still chooses.
    bool loopable() const { return loopable_; }
    // Zero for an empty clip; otherwise unique per constructed clip within the process.
    std::uint64_t id() const { return id_; }
    bool empty() const { return samples_.empty(); }

    float peak() const;
    float rms() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_ = defaultSampleRate;
    bool loopable_ = false;
    std::uint64_t id_ = 0;
};

} // namespace tr
