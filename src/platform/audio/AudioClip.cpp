/*
 * Holds a clip's samples, or a maker that produces them on demand, and measures them. Length, rate
 * and id are fixed at construction, so a promised clip can be timed and told apart before it is
 * rendered. peak() and rms() go through samples(), so measuring a promised clip renders it.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tr {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
}

// frames_ and id_ read the member samples_, not the emptied parameter; this works because samples_
// is declared before them.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, bool loopable)
    : name_(std::move(name)), samples_(std::move(samples)), frames_(samples_.size()),
      sampleRate_(sampleRate > 0 ? sampleRate : defaultSampleRate), loopable_(loopable),
      id_(samples_.empty() ? 0 : nextClipId.fetch_add(1, std::memory_order_relaxed)) {}

AudioClip::AudioClip(std::string name, std::size_t frames, int sampleRate, bool loopable, Maker maker)
    : name_(std::move(name)), pending_(std::make_shared<Pending>(Pending{std::move(maker), {}})),
      frames_(frames), sampleRate_(sampleRate > 0 ? sampleRate : defaultSampleRate), loopable_(loopable),
      id_(frames == 0 ? 0 : nextClipId.fetch_add(1, std::memory_order_relaxed)) {}

const std::vector<float>& AudioClip::samples() const {
    if (!pending_) return samples_;
    if (pending_->maker) {
        // Taken out first: a maker that fails leaves a silent clip rather than trying every call.
        Maker make = std::move(pending_->maker);
        pending_->maker = nullptr;
        pending_->samples = make();
        // The length was promised to whoever timed the clip; hold to it.
        if (!pending_->samples.empty()) pending_->samples.resize(frames_, 0.0f);
    }
    return pending_->samples;
}

// Needs no samples: 22050 frames at 44100 Hz give 0.5 seconds.
double AudioClip::duration() const { return static_cast<double>(frames_) / static_cast<double>(sampleRate_); }

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : samples()) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    const std::vector<float>& all = samples();
    if (all.empty()) return 0.0f;
    // Summed in double, since a float total would lose small squares over a long clip.
    double sum = 0.0;
    for (float s : all) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(all.size())));
}

} // namespace tr
