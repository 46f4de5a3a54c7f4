#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tr {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, bool loopable)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : defaultSampleRate),
      loopable_(loopable), id_(samples_.empty() ? 0 : nextClipId.fetch_add(1, std::memory_order_relaxed)) {}

double AudioClip::duration() const {
    return static_cast<double>(samples_.size()) / static_cast<double>(sampleRate_);
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

} // namespace tr
