#pragma once

// Small measurements over rendered audio, shared by the audio tests.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tr::test {

inline std::vector<float> channel(const std::vector<float>& interleaved, int channels, int which) {
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(which); i < interleaved.size();
         i += static_cast<std::size_t>(channels))
        out.push_back(interleaved[i]);
    return out;
}

inline double rms(const std::vector<float>& s, std::size_t from = 0,
                  std::size_t to = static_cast<std::size_t>(-1)) {
    to = std::min(to, s.size());
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

inline float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// How a loop sounds where it wraps: the share of short windows inside the clip (clear of its
// first and last tenth) that are quieter than the one straddling the end and the start. A fade at
// either end, or a gap, makes the seam quieter than anywhere inside (0); a seamless loop puts it
// anywhere.
inline double seamLevelRank(const std::vector<float>& s, std::size_t window) {
    std::vector<float> around(s.end() - static_cast<std::ptrdiff_t>(window / 2), s.end());
    around.insert(around.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(window / 2));
    const double seam = rms(around);
    std::size_t quieter = 0, windows = 0;
    for (std::size_t from = s.size() / 10; from + window <= s.size() - s.size() / 10;
         from += window / 2, ++windows)
        if (rms(s, from, from + window) < seam) ++quieter;
    return windows ? static_cast<double>(quieter) / static_cast<double>(windows) : 0.0;
}

// Frequency from upward zero crossings, interpolated between samples so short windows still
// resolve a fraction of a hertz.
inline double zeroCrossingHz(const std::vector<float>& s, double sampleRate, std::size_t from = 0,
                             std::size_t to = static_cast<std::size_t>(-1)) {
    to = std::min(to, s.size());
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            const double t = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    if (crossings == 0) return 0.0;
    return crossings * sampleRate / (last - first);
}

// Pitch of one frame by normalised autocorrelation between 60 Hz and 1.2 kHz, and how periodic
// the frame is (1 = perfectly). Takes the shortest lag that is a local peak within 90% of the
// best one, so a clean voice is not read an octave low because twice its period fits too.
struct PitchEstimate {
    double hz = 0.0;
    double clarity = 0.0;
};

inline PitchEstimate framePitch(const std::vector<float>& s, std::size_t from, std::size_t size,
                                double sampleRate) {
    const auto minLag = static_cast<std::size_t>(sampleRate / 1200.0);
    const auto maxLag = static_cast<std::size_t>(sampleRate / 60.0);
    if (from + size > s.size() || size <= maxLag + 1) return {};
    const std::size_t n = size - maxLag - 1;
    std::vector<double> r(maxLag + 2, 0.0);
    for (std::size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = s[from + i];
            const double y = s[from + i + lag];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
    }
    const double best = *std::max_element(r.begin() + static_cast<std::ptrdiff_t>(minLag), r.end());
    for (std::size_t lag = minLag + 1; lag <= maxLag; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return {sampleRate / static_cast<double>(lag), r[lag]};
    return {};
}

// Energy of the spectrum between two frequencies, by direct DFT over the signal (tests only).
inline double bandEnergy(const std::vector<float>& s, double sampleRate, double loHz, double hiHz,
                         double stepHz = 10.0) {
    double total = 0.0;
    for (double f = loHz; f <= hiHz; f += stepHz) {
        double re = 0.0, im = 0.0;
        const double w = 2.0 * 3.14159265358979323846 * f / sampleRate;
        for (std::size_t i = 0; i < s.size(); ++i) {
            re += s[i] * std::cos(w * static_cast<double>(i));
            im += s[i] * std::sin(w * static_cast<double>(i));
        }
        total += re * re + im * im;
    }
    return total;
}

} // namespace tr::test
